/*
 * Checks the fixed menu tree: its three top menus, the hot letter chosen for each title of every
 * group and entry list, the position where that letter is shown, and a few actions. letters()
 * turns hotLetters output into a string with '-' where a title got no letter (a zero char), so
 * each expected string reads in title order.
 */
#include <gtest/gtest.h>

#include "shell/menu_tree.h"

using namespace bjadi::shell;

namespace {

std::vector<std::string> groupTitles(int top) {
  std::vector<std::string> t;
  for (const auto& g : menuTree()[top].groups) t.push_back(g.title);
  return t;
}

std::vector<std::string> entryTitles(int top, int group) {
  std::vector<std::string> t;
  for (const auto& e : menuTree()[top].groups[group].entries) t.push_back(e.title);
  return t;
}

std::string letters(const std::vector<std::string>& titles) {
  std::string s;
  for (char c : hotLetters(titles)) s += c ? c : '-';
  return s;
}

}  // namespace

TEST(MenuTree, GroupHotLettersOfEveryTopMenu) {
  ASSERT_EQ(menuTree().size(), 3u);
  EXPECT_EQ(letters(groupTitles(0)), "RHCSMPNUTE");
  EXPECT_EQ(letters(groupTitles(1)), "KLSHREADJ");
  EXPECT_EQ(letters(groupTitles(2)), "GPASDTE");
}

TEST(MenuTree, EntryHotLettersOfEveryList) {
  struct Case {
    int top, group;
    const char* letters;
  } cases[] = {
      {0, 0, "REALIBCTK"}, {0, 1, "REALI"},       {0, 3, "DRC"},        {0, 5, "PMRE"},
      {0, 6, "NCPR"},      {0, 7, "MCESOUTRAI"},  {0, 8, "ISCVHAR"},    {0, 9, "BDA"},
      {1, 0, "PGAHRSKN"},  {1, 1, "D--RJAE"},     {1, 2, "STOCKRJ"},    {1, 3, "LHREKABYVPSUIGN"},
      {2, 0, "SANBT"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(letters(entryTitles(c.top, c.group)), c.letters) << c.top << "/" << c.group;
}

TEST(MenuTree, HotLetterIsShownAtItsFirstOccurrence) {
  // RETUR takes R, so "Realisasi Retur berUrutan" falls to a later letter of its own title.
  std::vector<int> pos = hotLetterPositions({"RETUR", "Realisasi Retur berUrutan", "D42"});
  EXPECT_EQ(pos[0], 0);
  EXPECT_EQ(pos[1], 1);  // "e"
  EXPECT_EQ(pos[2], 0);  // "D" is still free in this list
  // HURUF gives 2 for E, the letter of the second title, and 0 for a letter no title has, as well
  // as for the zero char.
  EXPECT_EQ(HURUF('E', hotLetters({"RETUR", "Realisasi"})), 2);
  EXPECT_EQ(HURUF('X', hotLetters({"RETUR"})), 0);
  EXPECT_EQ(HURUF('\0', hotLetters({"D4", "D42"})), 0);
}

TEST(MenuTree, ActionsAndTitles) {
  const auto& t = menuTree();
  EXPECT_EQ(t[0].title, " Input ");
  EXPECT_EQ(t[1].title, " Laporan ");
  EXPECT_EQ(t[2].title, " Maintenance ");
  EXPECT_EQ(t[1].groups[1].entries[2].action, "D44");
  EXPECT_EQ(t[0].groups[5].entries[2].action, "RTPMBJ(\" 20\", \"(J O B)\")");
  // A group without entries carries an action of its own, run straight from the group.
  EXPECT_FALSE(t[2].groups[2].hasEntries());
  EXPECT_EQ(t[2].groups[2].action, "GANTIDIR");
  EXPECT_EQ(t[2].groups[3].action, "PASS");
}
