#pragma once
// Self-signed certificates for 127.0.0.1, made at test time with the openssl command line, so that the
// fetch tests talk real TLS to servers on loopback without any key in the repository.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace net_testing {

namespace fs = std::filesystem;

struct Certificate {
    fs::path cert, key;
};

/// A fresh temporary folder for one test, removed when the object goes.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "boarding-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// A self-signed certificate (which is also its own CA) for the address 127.0.0.1 and the name
/// localhost, in `folder` as NAME.crt and NAME.key. Fails the test when openssl cannot make it.
inline Certificate MakeCertificate(const fs::path& folder, const std::string& name) {
    Certificate c{folder / (name + ".crt"), folder / (name + ".key")};
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1,DNS:localhost"
        " -keyout '" +
        c.key.string() + "' -out '" + c.cert.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << "openssl could not make a certificate";
    return c;
}

}  // namespace net_testing
