// Pictures of saved builds: stored beside the build in the save's transaction, shown by the
// list, a plain placeholder where there is none or it does not decode, removed with the
// entry. The platform's pictures are a recording service that renders one fixed small PNG.
#include <cmath>

#include "engine/physics.h"
#include "engine/recording_services.h"
#include "game/saves/build_pictures.h"
#include "test_saves_fixture.h"

namespace tess {
namespace {

// A real 1x1 PNG: NUL and 0xFF bytes, a length that leaves base64 padding.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
    "\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63"
    "\xf8\xcf\xc0\xf0\x1f\x00\x05\x00\x01\xff\x89\x99\x3d\x1d\x00\x00\x00\x00\x49\x45\x4e\x44"
    "\xae\x42\x60\x82",
    70);
// The same bytes as any base64 encoder writes them.
constexpr const char* kPngText =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/"
    "iZk9HQAAAABJRU5ErkJggg==";

Services withPictures() {
  Services s;
  s.pictures = std::make_shared<RecordingBuildPictures>();
  return s;
}

class BuildPicturesInTheList : public SavesScene {
 protected:
  BuildPicturesInTheList() : SavesScene(withPictures()) {}
  explicit BuildPicturesInTheList(SqliteOptions options) : SavesScene(withPictures(), options) {}

  RecordingBuildPictures& pictures() {
    return static_cast<RecordingBuildPictures&>(*rt.services().pictures);
  }
  // The platform draws the fixed picture from now on, or nothing (as headless); it decodes
  // that picture either way.
  void drawPictures(bool draw) {
    pictures().png = kPng;
    pictures().failRender = !draw;
    if (!pictures().picture) {
      pictures().picture = std::make_shared<Picture>();
      pictures().picture->width = 1;
      pictures().picture->height = 1;
      pictures().picture->rgba = {255, 0, 0, 255};
    }
  }
  // What the entry of `build` shows: its picture, or null for the plain placeholder.
  std::shared_ptr<const Picture> shownPicture(const std::string& build) {
    Object& frame = entryButton(build, std::string(kEntryPictureFrame));
    EXPECT_TRUE(frame.activeInHierarchy()) << build;
    Object* picture = frame.child(0);
    if (!picture) throw std::runtime_error("no picture in the frame of " + build);
    EXPECT_EQ(picture->name(), kEntryPicture);
    const auto& shown = picture->get<Image>()->picture;
    EXPECT_EQ(picture->activeSelf(), shown != nullptr) << build;
    return shown;
  }
  bool stored(const std::string& key) { return store().has(key); }
};

TEST_F(BuildPicturesInTheList, ASavedBuildListsWithItsPictureAndItsTextStaysAsItWas) {
  place(8, 3);
  place(kindNamed("Window"), 2);
  // Held still, so that both saves see the same scene.
  for (Object* b : bricks()) b->get<Body>()->setKinematic(true);
  frames(1);
  drawPictures(true);
  saveThroughPanel();
  drawPictures(false);  // the second save as on a platform without pictures
  press("btnSaveMenu");
  press("buttonSave");

  ASSERT_EQ(pictures().renders.size(), 2u);
  const RecordingBuildPictures::Render& r = pictures().renders[0];
  EXPECT_EQ(r.width, 256);
  EXPECT_EQ(r.height, 144);
  EXPECT_TRUE(r.view.ui.empty()) << "the picture shows the build, not the panels";
  EXPECT_TRUE(r.view.hasCamera);
  const FrameView now = rt.frameView();
  EXPECT_EQ(r.view.camera.position, now.camera.position) << "from the build's own camera";
  EXPECT_EQ(r.view.items.size(), now.items.size());
  EXPECT_TRUE(std::any_of(now.items.begin(), now.items.end(), [](auto& i) { return i.selected; }));
  EXPECT_TRUE(std::none_of(r.view.items.begin(), r.view.items.end(), [](auto& i) {
    return i.selected;
  })) << "no selection halo in a picture";

  // The picture lies beside the build, durable; everything the saves define is as without it.
  auto other = openSqliteSettings(dbPath());
  EXPECT_EQ(other->getText("tessellon.picture.Build 1"), kPngText);
  EXPECT_FALSE(other->has("tessellon.picture.Build 2"));
  EXPECT_EQ(text("SavedScenes"), "-Build 1-Build 2");
  EXPECT_EQ(store().getInt("BuildNo"), 2);
  EXPECT_FALSE(text("Build 1").empty());
  EXPECT_EQ(text("Build 1"), text("Build 2")) << "the same scene saved with and without a picture";

  EXPECT_EQ(shownPicture("Build 1"), pictures().picture);
  EXPECT_EQ(shownPicture("Build 2"), nullptr);
  EXPECT_EQ(entryNames(), (std::vector<std::string>{"Build 1", "Build 2"}));

  // Read from the store again at the next opening, not kept from the save.
  press("btnSaveMenu");
  pictures().picture = std::make_shared<Picture>(*pictures().picture);
  press("btnSaveMenu");
  EXPECT_EQ(shownPicture("Build 1"), pictures().picture);
  EXPECT_EQ(shownPicture("Build 2"), nullptr);
}

TEST_F(BuildPicturesInTheList, APlatformThatDrawsNothingIsAskedForNoPicture) {
  // As headless: the recording service with no picture to give draws none.
  place(8, 1);
  saveThroughPanel();
  saveThroughPanel();
  EXPECT_TRUE(pictures().renders.empty()) << "no view of the scene composed for nothing";
  EXPECT_EQ(text("SavedScenes"), "-Build 1-Build 2");
  EXPECT_FALSE(stored("tessellon.picture.Build 1"));
  press("btnSaveMenu");
  EXPECT_EQ(shownPicture("Build 2"), nullptr);
}

TEST_F(BuildPicturesInTheList, APictureTextThatDoesNotDecodeShowsThePlaceholder) {
  drawPictures(true);
  const std::string good = kPngText;
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"not base64", "this is no picture!"},
      {"cut short", good.substr(0, good.size() - 1)},
      {"a character changed", "*" + good.substr(1)},
      {"padding bits set", good.substr(0, good.size() - 3) + "h=="},
      {"base64 of other bytes", saves::toBase64("GIF89a, not a PNG")},
      {"an integer in its place", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(store().setText("SavedScenes", "-Build 1-Build 2"));
    ASSERT_TRUE(store().setText("tessellon.picture.Build 2", good));
    if (c.text.empty()) {
      ASSERT_TRUE(store().setInt("tessellon.picture.Build 1", 7));
    } else {
      ASSERT_TRUE(store().setText("tessellon.picture.Build 1", c.text));
    }
    press("btnSaveMenu");
    EXPECT_EQ(shownPicture("Build 1"), nullptr);
    EXPECT_EQ(shownPicture("Build 2"), pictures().picture);
    press("btnSaveMenu");
  }
  EXPECT_EQ(run("log").find("error"), std::string::npos) << "a damaged picture is no failure";
}

// A picture of `width` x `height` as its PNG header gives it (the pixels after it are those
// of the 1x1 picture: nothing may read that far).
std::string pictureTextClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = kPng;
  for (int i = 0; i < 4; ++i) {
    png[std::size_t(16 + i)] = char((width >> (24 - 8 * i)) & 0xFF);
    png[std::size_t(20 + i)] = char((height >> (24 - 8 * i)) & 0xFF);
  }
  return saves::toBase64(png);
}

// A hundred builds whose stored pictures are 2048 x 2048, larger than the game writes: each
// shows the placeholder, told from the picture's first characters, and none is decoded. One
// of the size the game writes is decoded for the size the list draws it at.
TEST_F(BuildPicturesInTheList, PicturesLargerThanTheGameWritesAreNeverDecoded) {
  drawPictures(true);
  std::string list;
  for (int n = 1; n <= 100; ++n) {
    const std::string name = "Build " + std::to_string(n);
    list += "-" + name;
    ASSERT_TRUE(store().setText(name, text("Build 0")));
    ASSERT_TRUE(store().setText(saves::pictureKey(name), pictureTextClaiming(2048, 2048)));
  }
  list += "-Build 101-Build 102-Build 103";
  ASSERT_TRUE(store().setText(saves::pictureKey("Build 101"), pictureTextClaiming(257, 144)));
  ASSERT_TRUE(store().setText(saves::pictureKey("Build 102"), pictureTextClaiming(256, 145)));
  ASSERT_TRUE(store().setText(saves::pictureKey("Build 103"), pictureTextClaiming(256, 144)));
  ASSERT_TRUE(store().setText("SavedScenes", list));
  press("btnSaveMenu");
  for (int n = 1; n <= 102; ++n)
    EXPECT_EQ(shownPicture("Build " + std::to_string(n)), nullptr) << n;
  ASSERT_EQ(pictures().decodes.size(), 1u) << "only the one of a size the game writes";
  const PictureLimits& asked = pictures().decodes[0].limits;
  EXPECT_EQ(asked.maxWidth, 256);
  EXPECT_EQ(asked.maxHeight, 144);
  const Rect drawn =
      rt.screenRect(*entryButton("Build 103", std::string(kEntryPictureFrame)).child(0));
  EXPECT_GT(drawn.w, 10.f);
  EXPECT_EQ(asked.drawnWidth, int(std::ceil(drawn.w)));
  EXPECT_EQ(asked.drawnHeight, int(std::ceil(drawn.h)));
  EXPECT_LT(asked.drawnWidth, 256) << "the list draws it smaller than it is stored";
}

TEST_F(BuildPicturesInTheList, DeletingABuildRemovesItsPictureWithItsEntry) {
  drawPictures(true);
  place(8, 3);
  saveThroughPanel();
  press("btnSaveMenu");
  press("buttonSave");
  ASSERT_TRUE(stored("tessellon.picture.Build 1"));
  ASSERT_TRUE(stored("tessellon.picture.Build 2"));

  click(entryButton("Build 1", "ButtonSceneDelete"));
  press("ButtonDeleteNo");
  EXPECT_TRUE(stored("tessellon.picture.Build 1")) << "cancelled";

  // A store that refuses the deletion keeps list and picture alike.
  click(entryButton("Build 1", "ButtonSceneDelete"));
  refusable_->refuse = true;
  press("ButtonDeleteYes");
  refusable_->refuse = false;
  EXPECT_EQ(text("SavedScenes"), "-Build 1-Build 2");
  EXPECT_TRUE(stored("tessellon.picture.Build 1"));

  press("ButtonDeleteYes");
  EXPECT_EQ(text("SavedScenes"), "-Build 2");
  EXPECT_FALSE(stored("tessellon.picture.Build 1"));
  EXPECT_FALSE(text("Build 1").empty()) << "the build's text stays, as deleting always left it";
  EXPECT_TRUE(stored("tessellon.picture.Build 2"));
  EXPECT_EQ(shownPicture("Build 2"), pictures().picture);
}

TEST_F(BuildPicturesInTheList, TheSaveWritesOrRemovesThePictureInItsOwnTransaction) {
  // A picture left under the next build's name (a store edited by hand) never shows another
  // build: a save without a picture removes it.
  ASSERT_TRUE(store().setText("tessellon.picture.Build 1", kPngText));
  drawPictures(false);
  press("btnSaveMenu");
  press("buttonSave");
  EXPECT_FALSE(stored("tessellon.picture.Build 1"));
  EXPECT_EQ(shownPicture("Build 1"), nullptr);

  // A save the store refuses leaves no picture either.
  drawPictures(true);
  press("btnSaveMenu");
  press("btnSaveMenu");
  refusable_->refuse = true;
  press("buttonSave");
  refusable_->refuse = false;
  EXPECT_EQ(text("SavedScenes"), "-Build 1");
  EXPECT_FALSE(stored("tessellon.picture.Build 2"));
}

// A store file that may not grow past a few pages (a nearly full disk).
class BuildPicturesOnAFullDisk : public BuildPicturesInTheList {
 protected:
  BuildPicturesOnAFullDisk() : BuildPicturesInTheList(SqliteOptions{.maxPages = 16}) {}
};

TEST_F(BuildPicturesOnAFullDisk, APictureTheStoreCannotHoldCostsOnlyThePicture) {
  place(8, 3);
  drawPictures(true);
  pictures().png = kPng + std::string(200 * 1024, '\x7f');  // some 70 pages as text
  press("btnSaveMenu");
  press("buttonSave");
  EXPECT_EQ(text("SavedScenes"), "-Build 1");
  EXPECT_EQ(store().getInt("BuildNo"), 1);
  EXPECT_FALSE(text("Build 1").empty());
  EXPECT_FALSE(stored("tessellon.picture.Build 1"));
  EXPECT_EQ(shownPicture("Build 1"), nullptr);
  const std::string log = run("log");
  EXPECT_NE(log.find("Save scene: saved Build 1 without its picture"), std::string::npos) << log;
  EXPECT_EQ(log.find("Save scene error."), std::string::npos) << log;

  // A picture that fits is stored as ever.
  pictures().png = kPng;
  press("btnSaveMenu");
  press("btnSaveMenu");
  press("buttonSave");
  EXPECT_EQ(text("tessellon.picture.Build 2"), kPngText);
}

TEST(PictureText, Base64RoundTripsEveryByteAndTakesOnlyWhatItWrites) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(char(b));
  for (std::size_t n = 0; n <= 5; ++n) {
    const std::string bytes = all.substr(250, n);
    EXPECT_EQ(saves::fromBase64(saves::toBase64(bytes)), bytes) << n;
  }
  EXPECT_EQ(saves::fromBase64(saves::toBase64(all)), all);
  EXPECT_EQ(saves::toBase64(kPng), kPngText);
  EXPECT_EQ(saves::toBase64("Ma"), "TWE=");

  const char* refused[] = {"TWE", "TW==E===", "TWE=TWE=", "T===", "TWF=", "TW\nE=", "TWE?"};
  for (const char* text : refused) EXPECT_EQ(saves::fromBase64(text), std::nullopt) << text;
  EXPECT_EQ(saves::pictureKey("Build 3"), "tessellon.picture.Build 3");
}

}  // namespace
}  // namespace tess
