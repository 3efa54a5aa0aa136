// ShareAndRate: shares the invitation text through the platform's share chooser (an intent
// built over the bridge to the platform's classes) and opens the store pages.
#pragma once

#include <string>

#include "engine/object.h"

namespace tess {

class Operations;

// The links are deployment settings, given by the scene (only http and https are opened).
struct ShareAndRateFields {
  std::string storeUrl;      // the app's page in the store: shared, and where rating happens
  std::string developerUrl;  // the maker's page of apps
};

class ShareAndRate : public EditorComponent<ShareAndRate, ShareAndRateFields> {
 public:
  static constexpr std::string_view kTypeName = "ShareAndRate";
  ShareAndRate();
  void onStart() override;

  void OnAndroidTextSharingClick();
  Routine ShareAndroidScore(std::string score);  // the caller starts it
  void OniOSTextSharingClick() {}
  void RateUs();
  void GoToUrl();

  const std::string& shareSubject() const { return subject; }
  const std::string& shareBody() const { return body; }

 private:
  Routine ShareAndroidText();
  // Steps shared by both shares: the intent with its action, type, subject and text, and
  // the current activity. Throws BridgeError where the platform lacks a piece.
  struct Prepared;
  Prepared prepareIntent(const std::string& withSubject) const;

  std::string subject;
  std::string body;
};

void registerShareAndRateOperations(Operations& ops);

}  // namespace tess
