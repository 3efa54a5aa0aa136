// Every public operation of the game's components is reachable by name in the real build
// scene, as buttons and scripts reach it; one that was never registered answers an error.
#include "build_fixture.h"

namespace tess {
namespace {

const std::string kOk = "{\"ok\":true}";

TEST_F(BuildScene, EveryPublicOperationAnswersByName) {
  // In an order that keeps each operation's object active when it is called.
  const char* const lines[] = {
      "call UIPresser.Move",
      "call MoveStack.MoveForward",
      "call MoveStack.MoveBack",
      "call MoveStack.MoveLeft",
      "call MoveStack.MoveRight",
      "call MoveStack.MoveDown",
      "call MoveStack.RotateRight",
      "call MoveStack.RotateLeft",
      "call GameManager.ShowPanelBricks",
      "call MoveLeftPanel.moveup",
      "call MoveLeftPanel.movedown",
      "call MoveLeftPanel.Move",
      "call GameManager.ClosePanelBricks",
      "call GameManager.CreateBricks 5",
      "call GameManager.SetStartLocation",
      "call GameManager.SelectColor 3",
      "call GameManager.paintObject",
      "call GameManager.ShowColors",
      "call GameManager.removeselectedobject",
      "call GameManager.rotateCameraRight",
      "call GameManager.rotateCameraLeft",
      "call GameManager.cameramode",
      "call GameManager.ShowAraInstantiniateAds",
      "call GameManager.ShowAraRewardedAds",
      "call AdsManager.ShowBannerAd",
      "call AdsManager.HideBannerAd",
      "call AdsManager.ShowInterstitialAd",
      "call AdsManager.ShowRewardedAd",
  };

  for (const char* line : lines) {
    EXPECT_EQ(run(line), kOk) << line;
    frames(1);
  }
}

TEST_F(BuildScene, AnOperationThatNeedsANumberRefusesAnythingElse) {
  for (const char* line : {"call GameManager.CreateBricks", "call GameManager.SelectColor red",
                           "call GameManager.CreateBricks 5x"})
    EXPECT_EQ(run(line), "{\"error\":\"bad argument for " +
                             std::string(line).substr(5, std::string(line).find(' ', 5) - 5) +
                             "\"}")
        << line;
}

}  // namespace
}  // namespace tess
