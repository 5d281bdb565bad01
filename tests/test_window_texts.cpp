/*
 * Checks the file filters' wildcard matching and spot-checks the filter and help texts. Letter
 * case does not count, and "*.*" also takes a name without a dot.
 */
#include <gtest/gtest.h>

#include "forms/window_texts.h"

namespace vanemark {
namespace {

TEST(Filters, MatchAsTheFileListDoes) {
  struct Case {
    std::string name, pattern;
    bool matches;
  } cases[] = {
      {"B.PLT", "*.plt", true},     {"README", "*.*", true},  {"a.plt.txt", "*.plt", false},
      {"track.plt", "*.PLT", true}, {"x.gms", "*.gms", true}, {"plt", "*.plt", false},
      {"a.b.plt", "*.plt", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesFilter(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  // The sizes are asserted before the subscripts, so a shorter list ends the test instead of being
  // read past its end.
  ASSERT_EQ(DirectoryFilters().size(), 6u);
  EXPECT_EQ(DirectoryFilters()[kTrackFilesFilter].Pattern, "*.plt");
  ASSERT_EQ(HelpLines().size(), 25u);
  EXPECT_EQ(
      HelpLines()[21],
      "If you want Vanemark to load your trackfile (and the API is functional) then check the box titled "
      "\"LOAD TRACKFILE IN OZI'. ");
}

}  // namespace
}  // namespace vanemark
