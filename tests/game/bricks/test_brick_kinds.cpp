// The brick kinds' table: every row complete and consistent, and every catalogue button
// spawning its own kind when pressed.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "build_fixture.h"
#include "engine/material.h"
#include "engine/ui.h"
#include "game/bricks/brick_kinds.h"
#include "game/bricks/brick_names.h"
#include "game/buildscene/game_manager.h"

namespace tess {
namespace {

// The fields a row leaves out, by name. Every field starts unset (0, empty, NaN, Unset).
std::vector<std::string> missingFields(const BrickKind& k) {
  std::vector<std::string> gaps;
  // Gaps are recorded in the order of the calls below, and the expected strings in
  // EveryRowHasEveryField spell out that order, so moving a call means changing those strings too.
  auto need = [&gaps](bool present, const char* field) {
    if (!present) gaps.emplace_back(field);
  };
  need(k.kind > 0, "kind");
  need(!k.templateName.empty(), "templateName");
  need(!k.displayName.empty(), "displayName");
  need(k.cellsX > 0 && k.cellsZ > 0, "cells");
  need(k.parity != Parity::Unset, "parity");
  // The finite test matters for infinity, which would pass the comparison with 0; NaN fails both.
  need(std::isfinite(k.bodyHeight) && k.bodyHeight > 0, "bodyHeight");
  need(k.piece != Piece::Unset, "piece");
  need(k.frame != Frame::Unset, "frame");
  need(k.colourPart != ColourPart::Unset, "colourPart");
  need(k.button != CatalogueButton::Unset, "button");
  need(!k.tapSound.empty(), "tapSound");
  // An empty name fails the ending, and a bare ".dat" has exactly four characters, so it fails the
  // length test.
  need(k.ldraw.part.ends_with(".dat") && k.ldraw.part.size() > 4, "ldraw.part");
  need(std::isfinite(k.ldraw.origin.x) && std::isfinite(k.ldraw.origin.y) &&
           std::isfinite(k.ldraw.origin.z),
       "ldraw.origin");
  need(std::isfinite(k.ldraw.yaw), "ldraw.yaw");
  need(k.exportParts != ExportParts::Unset, "exportParts");
  // Reads as "own tint implies a visible colour". A row whose colourPart is still Unset passes, so
  // ownColour is reported only for a row that has claimed OwnTint.
  need(k.colourPart != ColourPart::OwnTint || k.ownColour.a > 0, "ownColour");
  return gaps;
}

std::string joined(const std::vector<std::string>& v) {
  // The separator goes in front of each name but the first: "kind" and "cells" give "kind, cells",
  // and an empty list gives an empty string.
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}

TEST(BrickKinds, EveryRowHasEveryField) {
  ASSERT_EQ(int(brickKinds().size()), kBrickKinds);
  for (const BrickKind& k : brickKinds()) {
    EXPECT_TRUE(missingFields(k).empty())
        << k.kind << " " << k.templateName << " lacks " << joined(missingFields(k));
  }
  // The check itself: a row cut short after its height lacks everything after it.
  constexpr BrickKind cut{38, "Round Brick 9x9", "Brick 9x9",       9,
                          9,  Parity::OddOdd,    BrickShape::Brick, kBrickHeight};
  // The eight values above end at bodyHeight, so nine gaps follow. ownColour is not among them,
  // because the row's colourPart is Unset and not OwnTint.
  EXPECT_EQ(joined(missingFields(cut)),
            "piece, frame, colourPart, button, tapSound, ldraw.part, ldraw.origin, ldraw.yaw, "
            "exportParts");
  // Here the row is filled up to exportParts and only the colour is left off. Its alpha stays 0
  // while colourPart is OwnTint, which is the one combination the last check in missingFields
  // rejects.
  constexpr BrickKind figureWithoutColour{38,
                                          "Character Two",
                                          "Figure 2",
                                          2,
                                          1,
                                          Parity::EvenOdd,
                                          BrickShape::Figure,
                                          2.4f,
                                          Piece::Figure,
                                          Frame::None,
                                          ColourPart::OwnTint,
                                          CatalogueButton::Tinted,
                                          kTapPopSound,
                                          {"3626b.dat", {0, 2.4f, 0}, 0},
                                          ExportParts::Body};
  EXPECT_EQ(joined(missingFields(figureWithoutColour)), "ownColour");
}

TEST(BrickKinds, RowsAgreeWithThemselves) {
  // The set holds views into the table's own text, not copies, and insert reports false in its
  // second member when a name is already there.
  std::set<std::string_view> names;
  for (const BrickKind& k : brickKinds()) {
    SCOPED_TRACE(std::string(k.templateName));
    // The address difference is the row's zero-based index, so the first row must be kind 1.
    // Inserting a row in the middle shifts the index of every later one, whose numbers then have
    // to follow.
    EXPECT_EQ(k.kind, int(&k - brickKinds().data()) + 1) << "rows in button order";
    EXPECT_TRUE(names.insert(k.templateName).second) << "duplicate name";
    // Saved builds and copies separate their fields with these.
    for (const char* bad : {"_", ">", "-", "(Clone)"}) {
      EXPECT_EQ(k.templateName.find(bad), std::string_view::npos) << bad;
    }
    // Addresses are compared here and in the next two checks: a lookup has to return the table's
    // own row, and an equal copy would fail.
    EXPECT_EQ(findBrickKind(k.kind), &k);
    EXPECT_EQ(findBrickKindByName(k.templateName), &k);
    // The name carries both a clone suffix and a copy counter, for example "Round Brick
    // 2x2(Clone)-3", and must still lead to its row.
    EXPECT_EQ(brickKindOf(std::string(k.templateName) + "(Clone)-3"), &k);
    const bool oddX = k.cellsX % 2 == 1, oddZ = k.cellsZ % 2 == 1;
    // X gives the first half of the parity's name and Z the second: 2 by 1 cells is EvenOdd, 1 by
    // 2 is OddEven.
    const Parity expected = oddX ? (oddZ ? Parity::OddOdd : Parity::OddEven)
                                 : (oddZ ? Parity::EvenOdd : Parity::EvenEven);
    EXPECT_EQ(k.parity, expected);
    EXPECT_EQ(k.oneByOne(), k.cellsX == 1 && k.cellsZ == 1);
    EXPECT_EQ(k.figure(), k.shape == BrickShape::Figure);
    // Equality works in both directions: a figure must use its own tint, and a kind that is no
    // figure must not. With the next check, any other kind must also leave its colour's alpha at
    // 0.
    EXPECT_EQ(k.figure(), k.colourPart == ColourPart::OwnTint);
    EXPECT_EQ(k.ownColour.a > 0, k.colourPart == ColourPart::OwnTint);
    // Only a framed kind has an insert to colour or to export.
    const bool framed = k.frame == Frame::WithInsert;
    EXPECT_EQ(framed, k.colourPart == ColourPart::Insert);
    EXPECT_EQ(framed, k.exportParts == ExportParts::BodyAndInsert);
    EXPECT_EQ(framed, k.colorOnFirstChild);
    // An LDraw part's origin lies within the brick, and its turn is a quarter or none (each
    // part against the real part's size and origin: tests/content/test_export_ldraw.cpp).
    EXPECT_LE(std::abs(k.ldraw.origin.x), k.width() / 2);
    EXPECT_LE(std::abs(k.ldraw.origin.z), k.depth() / 2);
    EXPECT_TRUE(k.ldraw.origin.y >= 0 && k.ldraw.origin.y <= k.bodyHeight);
    // Exact comparison is fine for these floats, since 0 and 90 are both represented exactly.
    EXPECT_TRUE(k.ldraw.yaw == 0 || k.ldraw.yaw == 90);
  }
}

class CatalogueButtons : public BuildScene {
  void beforeLoad() override { rt.settings().setInt("Rated", 1); }  // button 34 shown
};

TEST_F(CatalogueButtons, EachPressSpawnsItsOwnKindOnce) {
  for (const BrickKind& k : brickKinds()) {
    SCOPED_TRACE(k.kind);
    // The button's own listeners, as a tap runs them (most entries sit scrolled away).
    Object* button = gm().button[std::size_t(k.kind)].get();
    ASSERT_NE(button, nullptr);
    button->get<Button>()->click();
    frames(1);
    Object* brick = selected();
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brickKindOf(brick->name()), &k);
    EXPECT_EQ(bricks().size(), 1u) << "one brick a press";
    // Clearing the brick inside the loop is what keeps the count above at 1; left in place, the
    // second kind's press would find two bricks.
    gm().removeselectedobject();
    frames(1);
  }
}

TEST_F(CatalogueButtons, TintedButtonsShowThePaletteColourTheOthersKeepTheirPictures) {
  gm().SelectColor(3);
  for (const BrickKind& k : brickKinds()) {
    const Image* picture = gm().button[std::size_t(k.kind)].get()->get<Image>();
    ASSERT_NE(picture, nullptr);
    // Comparing two truths checks both sides: a tinted button must show colour 3, and any other
    // button must not. The index has to match the one given to SelectColor above.
    EXPECT_EQ(picture->color == content->palette[3]->color, k.button == CatalogueButton::Tinted)
        << k.kind;
  }
}

}  // namespace
}  // namespace tess
