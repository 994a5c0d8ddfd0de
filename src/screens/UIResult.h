#pragma once
// The result screen's logic: when the third train of a stage is done it raises the stored progress,
// rates the stage with one to three stars from the HUD's penalty count, keeps the best rating, and
// opens the result screen; one or two stars come with the offer of a rewarded video worth three. It says
// how many undos and bumps the count was made of, and the card closes up while no offer shows.
// Main thread; the ad callbacks arrive from the ads manager's per-frame check.

#include <array>
#include <string>

#include "platform/scene/Component.h"

namespace platform {
class Button;
class Object;
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class UIResult : public platform::Component {
public:
    platform::Button* watchAds = nullptr;        ///< the watch-video offer (template)
    platform::Text* watchAdsText = nullptr;      ///< its caption, shown and hidden with it (template)
    platform::Button* next = nullptr;            ///< (template)
    platform::Text* levelCleared = nullptr;      ///< "Stage <n>" (template)
    std::array<platform::Object*, 3> starRes{};  ///< the three star images, first to third (template)
    platform::Text* penalties = nullptr;         ///< the undos and bumps the stage counted (template)
    platform::RectTransform* card = nullptr;     ///< the card that holds the screen (template)
    float offerSpace = 0;  ///< how much shorter the card is while the offer is hidden (template)

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Rates and stores the stage in play, then opens the result screen.
    void SaveStar();
    void Next();
    void RewardVideo();
    /// Shows a rating of 1, 2 or 3 stars (anything else shows none and plays nothing).
    void StarCount(int star);
    /// Shows the offer only if a rewarded video is ready now.
    void WatchVideo();
    void SaveStarAds();
    void CancelVideo();

    /// "2 undos, 1 bump": what the penalty count of a stage was made of.
    static std::string PenaltyText(int undos, int bumps);

private:
    void RaiseLevelClear();
    void ShowOffer(bool on);
    bool cardMeasured = false;
    float cardHeight = 0, cardY = 0;  ///< the card with the offer shown
};

}  // namespace game
