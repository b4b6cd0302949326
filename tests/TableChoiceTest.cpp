/*
 * Checks how the [table] section of an options file becomes a TableChoice and how a choice is
 * written back. ReadTableChoice replaces values it does not know with defaults, and the complaints
 * are then found in the Options object's warnings. A second test writes a choice, reads the text
 * again and checks what Source returns for each kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/TableChoice.h"
#include "settings/Options.h"

namespace {

using Kind = TableChoice::Kind;

struct TableCase {
    const char* name;
    const char* section;  // the [table] lines
    Kind kind;
    const char* listPath;
    TableOrder order;
    const char* warning;  // "" for none
};

// Each key is judged by itself: an unknown print value falls back to none, yet sort=name in the
// same section still counts. Asking for a list without naming its file also gives none, but with
// no warning.
const TableCase kTables[] = {
    {"none", "", Kind::None, "", TableOrder::Bearing, ""},
    {"dxcc_by_name", "print=dxcc\nsort=name\n", Kind::Dxcc, "", TableOrder::Name, ""},
    {"list", "print = list\nlist = /home/ham/skeds.txt\n", Kind::List, "/home/ham/skeds.txt",
     TableOrder::Bearing, ""},
    // The list's file is kept while another table is printed.
    {"dxcc_keeps_the_list", "print=dxcc\nlist=skeds.txt\n", Kind::Dxcc, "skeds.txt",
     TableOrder::Bearing, ""},
    {"list_without_its_file_is_none", "print=list\n", Kind::None, "", TableOrder::Bearing, ""},
    {"unknown_table", "print=all\nsort=name\n", Kind::None, "", TableOrder::Name,
     "[table] print = \"all\" is not none, dxcc or list; none is used"},
    {"unknown_order", "print=dxcc\nsort=distance\n", Kind::Dxcc, "", TableOrder::Bearing,
     "[table] sort = \"distance\" is not bearing or name; bearing is used"},
};

class TableChoiceRead : public testing::TestWithParam<TableCase> {};

TEST_P(TableChoiceRead, TakesGoodValuesAndWarnsOfBadOnes) {
    const TableCase& c = GetParam();
    Options options = Options::FromText(std::string("[table]\n") + c.section, "world.ini");
    const TableChoice choice = ReadTableChoice(options);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.listPath, c.listPath);
    EXPECT_EQ(choice.order, c.order);
    if (*c.warning == '\0') {
        EXPECT_TRUE(options.Warnings().empty());
    } else {
        // Stops the test here if the count is wrong, since the next line indexes the first
        // warning.
        ASSERT_EQ(options.Warnings().size(), 1u);
        EXPECT_EQ(options.Warnings()[0], std::string("options file world.ini: ") + c.warning);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TableChoiceRead, testing::ValuesIn(kTables),
                         [](const testing::TestParamInfo<TableCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(TableChoice, WrittenChoiceReadsBackAndNamesWhatTableReads) {
    const TableChoice list{Kind::List, "skeds.txt", TableOrder::Name};
    Options options;
    WriteTableChoice(list, options);
    // The whole text is compared, so the order of the keys and the lack of blanks around the
    // equals signs are fixed as well.
    EXPECT_EQ(options.ToFileText(), "[table]\nprint=list\nlist=skeds.txt\nsort=name\n");
    Options again = Options::FromText(options.ToFileText(), "world.ini");
    const TableChoice read = ReadTableChoice(again);
    EXPECT_EQ(read.kind, list.kind);
    EXPECT_EQ(read.listPath, list.listPath);
    EXPECT_EQ(read.order, list.order);
    EXPECT_EQ(read.Source(), "skeds.txt");
    // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ((TableChoice{Kind::Dxcc, "skeds.txt", TableOrder::Bearing}).Source(), "dxcc");
    // A list file that is itself called dxcc gets a leading ./ so that its source differs from
    // that of the built-in table.
    EXPECT_EQ((TableChoice{Kind::List, "dxcc", TableOrder::Bearing}).Source(), "./dxcc");
    EXPECT_EQ(TableChoice{}.Source(), "");
}

}  // namespace
