/*
 * Reads an LDraw model, turns the parts it knows into brick records on the plate's grid, and
 * stores them as a new numbered build. The text is first parsed whole into named models; the
 * importer then walks the main one, entering submodels as they are placed, and counts each part it
 * has to leave out by reason. The kept bricks are shifted so that the lowest stands at height 0.
 * Storing happens after all of this has succeeded, so a refused model leaves the store as it was.
 */
#include "content/export/ldraw_import.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>

#include "content/export/ldraw_table.h"
#include "content/palette.h"
#include "engine/settings.h"
#include "game/saves/build_pictures.h"

namespace tess::content {

namespace {

constexpr std::size_t kLargestModel = 64u << 20;
// Counts the main model too: place() recurses once per level, so this also bounds the call stack.
constexpr int kDeepestSubmodel = 32;
// Submodels placed within submodels multiply: past this many part lines a model is refused.
constexpr std::size_t kMostPartLines = 1'000'000;
constexpr int kMainColour = 16;   // "the colour of the line that placed me"
constexpr float kOnGrid = 0.01f;  // cells, or degrees' sine for turns

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

struct Word {
  std::string text;
  std::size_t at;  // where it starts in the line
};

// Each word keeps its offset so that restFrom() can cut a file name out of the original line with
// its inner spaces intact.
std::vector<Word> words(std::string_view line) {
  std::vector<Word> out;
  for (std::size_t i = 0; i < line.size();) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    out.push_back({std::string(line.substr(start, i - start)), start});
  }
  return out;
}

// The rest of the line from word `n`, without blanks at its end: a file name may hold spaces.
std::string restFrom(std::string_view line, const std::vector<Word>& w, std::size_t n) {
  std::string rest(line.substr(w[n].at));
  while (!rest.empty() && blank(rest.back())) rest.pop_back();
  return rest;
}

// The whole word must be a finite number: "1.5x", "nan" and a value too large for a float are all
// refused.
std::optional<float> number(const std::string& w) {
  char* end = nullptr;
  const float v = std::strtof(w.c_str(), &end);
  if (end == w.c_str() || *end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> colourCode(const std::string& w) {
  char* end = nullptr;
  const long v = std::strtol(w.c_str(), &end, 0);  // decimal, or 0x2RRGGBB
  if (end == w.c_str() || *end || v < 0 || v > INT_MAX) return std::nullopt;
  return int(v);
}

// Section names and the file names in part lines both pass through here, so a reference finds its
// submodel whatever the case or the slash used.
std::string lower(std::string s) {
  for (char& c : s) c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct PartLine {
  int colour;
  Vec3 position;
  glm::mat3 rotation;
  std::string file;
};

// One parsed line; `type` says which of the other fields is filled. Of the type 0 lines, just the
// "0 //" comments are kept.
struct Line {
  int type = 0;
  std::string comment;     // type 0: the text after "0 //"
  PartLine part;           // type 1
  int geometryColour = 0;  // types 2 to 5
};

// One model of a file (the whole .ldr, or one "0 FILE" section of an .mpd).
using Model = std::vector<Line>;

// Every line must read as LDraw: a type 0 to 5 with the numbers its type needs.
bool parse(std::string_view text, std::map<std::string, Model>* models, std::string* first,
           std::string* error) {
  // Stays empty until a "0 FILE" line, so the lines of a plain .ldr gather under the empty name,
  // which is then also the main model's.
  std::string current;
  int lineNumber = 0;
  std::size_t at = 0;
  bool sawLine = false;
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view raw = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const auto w = words(raw);
    if (w.empty()) continue;
    auto bad = [&] {
      if (error)
        *error =
            "not an LDraw model: line " + std::to_string(lineNumber) + " does not read as LDraw";
      return false;
    };
    if (w[0].text.size() != 1 || w[0].text[0] < '0' || w[0].text[0] > '5') return bad();
    const int type = w[0].text[0] - '0';
    sawLine = true;
    if (type == 0) {
      if (w.size() >= 3 && w[1].text == "FILE") {
        current = lower(restFrom(raw, w, 2));
        // The first section is the main model; later ones are placed when a part line names them.
        if (first->empty()) *first = current;
        (*models)[current];
      } else if (w.size() >= 2 && w[1].text == "//") {
        (*models)[current].push_back(
            {.type = 0, .comment = w.size() > 2 ? restFrom(raw, w, 2) : ""});
      }
      continue;
    }
    // The numbers after the colour: a place and a matrix, or the corners of a shape.
    const std::size_t numbers[] = {0, 12, 6, 9, 12, 12};
    // Type 1 needs 15 words: the type, the colour, 12 numbers and a file name, which therefore
    // starts at word 14. A triangle (type 3) needs 2 + 9 = 11.
    if (w.size() < 2 + numbers[type] + (type == 1 ? 1 : 0)) return bad();
    std::vector<float> v;
    for (std::size_t i = 2; i < 2 + numbers[type]; ++i) {
      auto n = number(w[i].text);
      if (!n) return bad();
      v.push_back(*n);
    }
    const auto code = colourCode(w[1].text);
    if (!code) return bad();
    Line line{.type = type};
    if (type == 1) {
      line.part.colour = *code;
      line.part.position = {v[0], v[1], v[2]};
      // a b c / d e f / g h i are the rows of the matrix.
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
          line.part.rotation[col][row] = v[std::size_t(3 + 3 * row + col)];
      line.part.file = lower(restFrom(raw, w, 14));
    } else {
      line.geometryColour = *code;
    }
    (*models)[current].push_back(std::move(line));
  }
  if (!sawLine) {
    if (error) *error = "not an LDraw model: it holds no LDraw lines";
    return false;
  }
  // A plain file holding nothing but meta lines has no entry yet; with an empty one, readLDraw()
  // ends up reporting that it holds no parts.
  if (first->empty()) models->try_emplace("");
  return true;
}

// Each entry must lie within kOnGrid of 0, 1 or -1, and y must stay up. The angle comes out as 0,
// 90, 180 or 270: a first column of (0, 0, 1) gives atan2(-1, 0) = -90 degrees, quarter -1, which
// wraps to 3 and so to 270.
bool isQuarterTurnAboutY(const glm::mat3& r, float* degrees) {
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) {
      const float v = r[c][row];
      if (std::abs(v) > kOnGrid && std::abs(std::abs(v) - 1) > kOnGrid) return false;
    }
  if (std::abs(r[1][1] - 1) > kOnGrid) return false;
  // Column 0 is where x goes: (cos, 0, -sin) for a turn about y.
  const long quarter = std::lround(glm::degrees(std::atan2(-r[0][2], r[0][0])) / 90);
  *degrees = float(((quarter % 4) + 4) % 4 * 90);
  return true;
}

// Walks the models and fills `out`. The label and the last window or door carry over from line to
// line, so lines must be handled in file order.
class Importer {
 public:
  Importer(const std::map<std::string, Model>& models, const PlayArea& area, LDrawImport& out)
      : models_(models), area_(area), out_(out) {}

  // `at`, `turn` and `colour` are those of the line that placed this model, already combined with
  // all outer ones. With `at` (40, 0, 0) and a turn taking x to -z, a part at (20, 0, 0) lands at
  // (40, 0, -20).
  void place(const Model& model, Vec3 at, const glm::mat3& turn, int colour) {
    open_.push_back(&model);
    for (const Line& line : model) {
      if (line.type == 0) {
        label_ = line.comment;
      } else if (line.type == 1) {
        // A quad belongs to the window or door directly before it; once another part line comes,
        // it must not recolour the earlier brick.
        lastOut_.reset();
        // The outer calls stop at their own next part line, since the count stays above the limit;
        // readLDraw() then asks tooLarge() and drops the result.
        if (++partLines_ > kMostPartLines) break;
        const PartLine& p = line.part;
        const int c = p.colour == kMainColour ? colour : p.colour;
        const Vec3 position = at + turn * p.position;
        const glm::mat3 rotation = turn * p.rotation;
        auto sub = models_.find(p.file);
        // A section within the file takes precedence over a known part of the same name.
        if (sub == models_.end()) {
          part(c, position, rotation, p.file);
        } else if (open_.size() < kDeepestSubmodel &&
                   std::find(open_.begin(), open_.end(), &sub->second) == open_.end()) {
          place(sub->second, position, rotation, c);
        } else {
          ++out_.noKind;  // a submodel within itself, or nested past all reason
        }
        // A label names the kind of the next part only; kept longer, it could pick the wrong kind
        // for a part without a comment.
        label_.clear();
      } else if (line.type == 4 && lastOut_) {
        // The first quad after a window or door is its insert: the colour the game keeps.
        setColour(out_.bricks[*lastOut_],
                  line.geometryColour == kMainColour ? colour : line.geometryColour, false);
        // The remaining quads of the insert are passed over: the exporter writes six for each box.
        lastOut_.reset();
      }
    }
    open_.pop_back();
  }

  bool tooLarge() const { return partLines_ > kMostPartLines; }

 private:
  // Works ldrawPlacement() backwards: takes the table's turn and origin off the part to get the
  // brick's own rotation and pivot, then checks turn, grid and play area in that order. A part
  // failing one check is counted there and goes no further.
  void part(int colour, Vec3 position, const glm::mat3& rotation, const std::string& file) {
    const LDrawKind* row = ldrawKindForPart(file, label_);
    if (!row) {
      // Companions are the extra parts the exporter writes beside a kind's main one. The main part
      // already yields the brick, so they are not reported as left out.
      if (!isLDrawCompanion(file)) ++out_.noKind;
      return;
    }
    const BrickKind& kind = *findBrickKind(row->kind);
    const glm::mat3 turn =
        glm::mat3_cast(glm::angleAxis(glm::radians(90.f * float(row->turns)), Vec3(0, 1, 0)));
    // The table's turn was multiplied on the right, so its inverse goes there too; for a rotation
    // the transpose is the inverse.
    const glm::mat3 r = mirroredY(rotation) * glm::transpose(turn);
    float yaw = 0;
    if (!isQuarterTurnAboutY(r, &yaw)) {
      ++out_.offTurn;
      return;
    }
    // Rebuilt from the rounded angle, so that small errors in the file's matrix do not shift the
    // pivot through the origin's offset.
    const glm::mat3 exact = glm::mat3_cast(glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)));
    const Vec3 origin = Vec3(row->origin.x, -row->origin.y, row->origin.z) / kLDrawUnitsPerUnit;
    Vec3 pivot = fromLDraw(position) - exact * origin;
    // At 90 or 270 degrees the footprint's sides swap: a kind of 2 by 4 cells covers 4 along x and
    // 2 along z.
    const bool across = std::lround(yaw / 90) % 2 == 1;
    const int wx = across ? kind.cellsZ : kind.cellsX, wz = across ? kind.cellsX : kind.cellsZ;
    // The footprint's low corner, in cells from the plate's low corner.
    const float cx = (pivot.x - plate::kMinX) / kStudPitch - float(wx) / 2;
    const float cz = (pivot.z - plate::kMinZ) / kStudPitch - float(wz) / 2;
    // The corner is tested because a pivot may rightly lie on a half cell: one cell wide at 3.5
    // and two wide at 4 both have their corner at 3. Height is not tested.
    if (std::abs(cx - std::round(cx)) > kOnGrid || std::abs(cz - std::round(cz)) > kOnGrid) {
      ++out_.offGrid;
      return;
    }
    // Puts the pivot back from the rounded corner, removing the deviation the test let through: a
    // corner at 2.996 becomes 3, and a brick one cell wide gets its pivot at 3.5.
    pivot.x = plate::kMinX + kStudPitch * (std::round(cx) + float(wx) / 2);
    pivot.z = plate::kMinZ + kStudPitch * (std::round(cz) + float(wz) / 2);
    // The slack keeps a brick that stands flush with the edge from being lost to float rounding.
    const float hx = float(wx) * kStudPitch / 2, hz = float(wz) * kStudPitch / 2, slack = 1e-3f;
    if (pivot.x - hx < area_.minX - slack || pivot.x + hx > area_.maxX + slack ||
        pivot.z - hz < area_.minZ - slack || pivot.z + hz > area_.maxZ + slack) {
      ++out_.outside;
      return;
    }
    out_.bricks.push_back({.name = std::string(kind.templateName) + "(Clone)",
                           .position = pivot,
                           .angles = {0, yaw, 0}});
    setColour(out_.bricks.back(), colour, true);
    // Such a brick holds its frame's colour for now; if no quad follows, that colour stays.
    if (kind.colorOnFirstChild) lastOut_ = out_.bricks.size() - 1;
  }

  // An unknown code falls back to the palette's first colour. Inserts pass `count` as false, so a
  // window or door adds at most one to the unknown colours.
  void setColour(saves::BrickRecord& r, int code, bool count) {
    if (auto c = gameColourFor(code)) {
      r.color = *c;
    } else {
      r.color = paletteColors()[0].color;
      if (count) ++out_.unknownColours;
    }
  }

  const std::map<std::string, Model>& models_;
  const PlayArea& area_;
  LDrawImport& out_;
  std::optional<std::size_t> lastOut_;  // the window or door just read, for its insert
  std::vector<const Model*> open_;      // the submodels being placed, outermost first
  // Runs on across all nested calls, so a submodel's lines count each time it is placed: 1,000
  // part lines placed 1,000 times make 1,001,000 with the placing lines, and are refused.
  std::size_t partLines_ = 0;
  std::string label_;  // the comment before a part, naming its kind
};

std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// A text that does not parse leaves *out untouched; a failure after that leaves it empty.
bool readLDraw(std::string_view text, const PlayArea& area, LDrawImport* out, std::string* error) {
  // The number readers take a zero byte for the end of the word, so one inside a word would hide
  // whatever follows it.
  if (text.find('\0') != std::string_view::npos) {
    if (error) *error = "not an LDraw model: it holds binary data";
    return false;
  }
  std::map<std::string, Model> models;
  std::string first;
  if (!parse(text, &models, &first, error)) return false;
  *out = {};
  out->bricks.reserve(models[first].size());
  Importer importer(models, area, *out);
  importer.place(models[first], Vec3(0), glm::mat3(1), kMainColour);
  if (importer.tooLarge()) {
    if (error) *error = "the model places more than 1,000,000 parts";
    *out = {};
    return false;
  }
  // A model stands on the plate: LDraw has no ground, and a CAD model's first layer of
  // bricks hangs below y = 0 (their origins at their tops).
  float lowest = 0;
  // Starts from the first brick rather than 0, so a model floating above the ground comes down as
  // well: heights 2 and 5 become 0 and 3.
  for (std::size_t i = 0; i < out->bricks.size(); ++i)
    lowest = i == 0 ? out->bricks[i].position.y : std::min(lowest, out->bricks[i].position.y);
  for (saves::BrickRecord& b : out->bricks) b.position.y -= lowest;
  // A model whose parts were all left out still succeeds, with no bricks; the counts then tell the
  // player why.
  if (out->bricks.empty() && out->noKind + out->offGrid + out->offTurn + out->outside == 0) {
    if (error) *error = "the model holds no parts";
    return false;
  }
  return true;
}

// Empty when nothing was left out or recoloured. Otherwise it reads like "left out 1 part with no
// brick kind, 2 parts off the grid and 1 part outside the plate".
std::string leftOutMessage(const LDrawImport& m) {
  std::vector<std::string> parts;
  if (m.noKind)
    parts.push_back(counted(m.noKind, "part with no brick kind", "parts with no brick kind"));
  if (m.offGrid) parts.push_back(counted(m.offGrid, "part off the grid", "parts off the grid"));
  if (m.offTurn)
    parts.push_back(counted(m.offTurn, "part not on a quarter turn", "parts not on quarter turns"));
  if (m.outside)
    parts.push_back(counted(m.outside, "part outside the plate", "parts outside the plate"));
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i)
    out += (i == 0 ? "left out " : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  if (m.unknownColours) {
    if (!out.empty()) out += "; ";
    out +=
        counted(m.unknownColours, "colour", "colours") + " unknown to LDraw's table, shown white";
  }
  return out;
}

bool storeImportedBuild(Settings& store, const LDrawImport& imported, std::string* name,
                        std::string* error) {
  // The imported model carries no sky or ground colour, so the build gets the defaults.
  std::string text = saves::headerText(kDefaultSkyColor, kDefaultGroundColor);
  for (const saves::BrickRecord& b : imported.bricks) saves::appendRecord(text, b);
  // Numbered as a save is: the name, the list and the counter read and written in one
  // transaction, so another game saving meanwhile cannot take the same name.
  bool numbersLeft = true;
  const bool stored = store.update([&](const Settings& now) {
    const std::string list = now.getText("SavedScenes");
    const std::optional<int> number = saves::nextBuildNumber(now.getInt("BuildNo"), list);
    if (!number) {
      // Tells the two failures apart afterwards: returning no writes makes the update fail just as
      // a refusal by the store does.
      numbersLeft = false;
      return std::optional<std::vector<SettingsWrite>>();
    }
    *name = saves::buildName(*number);
    return std::optional(std::vector<SettingsWrite>{{"BuildNo", *number},
                                                    {"SavedScenes", list + "-" + *name},
                                                    {*name, text},
                                                    {saves::pictureKey(*name), {}}});
  });
  if (stored) return true;
  if (error) *error = numbersLeft ? "the store refused the build" : "no build numbers left";
  return false;
}

// Sets *message on success and on failure alike, so the caller can show it either way.
bool importLDrawFile(Settings& store, const std::string& path, const PlayArea& area,
                     std::string* message) {
  const std::string file =
      path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  auto refuse = [&](const std::string& why) {
    *message = "Cannot open " + file + ": " + why;
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse("no such file");
  // One byte more than allowed: a file of exactly 64 MiB fills all but the last byte and passes,
  // while a larger one fills it and is refused without being read to its end.
  std::string text(kLargestModel + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  // Tests bad() and not fail(), because reaching the file's end before the buffer is full sets the
  // fail bit on every normal read.
  if (in.bad()) return refuse("it cannot be read");
  // Without this cut the unused zero bytes would make readLDraw() refuse the text as binary data.
  text.resize(std::size_t(in.gcount()));
  if (text.size() > kLargestModel) return refuse("larger than 64 MiB");
  LDrawImport imported;
  std::string error, name;
  if (!readLDraw(text, area, &imported, &error)) return refuse(error);
  if (!storeImportedBuild(store, imported, &name, &error)) return refuse(error);
  *message = "Opened " + file + " as " + name + ": " +
             counted(int(imported.bricks.size()), "brick", "bricks");
  if (const std::string left = leftOutMessage(imported); !left.empty()) *message += "; " + left;
  return true;
}

}  // namespace tess::content
