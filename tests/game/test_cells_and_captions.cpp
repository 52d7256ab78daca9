/*
 * Pins down how the text of a well cell tells taken from blank, how two colours compare through
 * that text, and how a caption keeps a running number as text.
 */
#include <gtest/gtest.h>

#include "game/cell_text.h"
#include "game/colours.h"
#include "game/number_caption.h"

namespace huestack {
namespace {

TEST(CellText, BlackOccupiesItsCellAndBlanksDoNot) {
    EXPECT_FALSE(CellText("0").IsEmpty());
    EXPECT_EQ(CellText("0").Text(), "0         ");
    EXPECT_TRUE(CellText().IsEmpty());
    EXPECT_TRUE(CellText("          ").IsEmpty());
    EXPECT_TRUE(CellText("").IsEmpty());
}

TEST(CellText, WritesPadAndCutToTenCharacters) {
    CellText cell;
    cell.Assign("65535");
    EXPECT_EQ(cell.Text(), "65535     ");
    cell.Clear();
    EXPECT_TRUE(cell.IsEmpty());
    cell.Assign("12345678901234");
    EXPECT_EQ(cell.Text(), "1234567890");
}

TEST(CellText, ColoursCompareAsWholeTexts) {
    EXPECT_EQ(CellText("255"), CellText("255"));
    EXPECT_FALSE(CellText("0") == CellText());
    // "255" and "2550" share a prefix but are different colours.
    EXPECT_FALSE(CellText("255") == CellText("2550"));
    // A ready-made text that drifted from its colour's number would fail here; colours count from
    // 1.
    for (int i = 1; i <= kColourCount; ++i) {
        EXPECT_EQ(CellText(kBlockColourTexts[i]), CellText(std::to_string(kBlockColours[i])));
    }
}

TEST(NumberCaption, KeepsItsNumberAsPlainDecimalText) {
    NumberCaption score("0");
    EXPECT_EQ(score.Text(), "0");
    score.Add(50);
    score.Add(2000);
    EXPECT_EQ(score.Text(), "2050");
    score.Add(1234567);
    EXPECT_EQ(score.Text(), "1236617");  // no thousands separators
    // Leading blanks are skipped, and text that is no number counts as zero, so the caption then
    // shows 0 and not the junk.
    score.SetText("  42");
    EXPECT_EQ(score.Value(), 42);
    score.SetText("junk");
    EXPECT_EQ(score.Text(), "0");
}

}  // namespace
}  // namespace huestack
