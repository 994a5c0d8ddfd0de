#include "ads/SDKController.h"

#include "platform/scene/Scene.h"

namespace game {

SDKController::SDKController(PromotionServer server) : caFile(std::move(server.caFile)) {
    urlAds = server.address;
    if (!urlAds.empty() && urlAds.back() != '/') urlAds += '/';
    urlAds += kPath;
}

SDKController* SDKController::Instance() { return instance; }
void SDKController::Awake() {}
void SDKController::Start() {}
void SDKController::OnDestroy() {}
void SDKController::Init() {}
void SDKController::LoadCPVideo() {}
void SDKController::ShowCPVideo() {}
void SDKController::HideCPVideo() {}
std::string SDKController::RequestAddress() const { return urlAds; }
::platform::Routine SDKController::Fetch() { co_return; }
bool SDKController::AdoptList(const std::string&, const char*) { return false; }

}  // namespace game
