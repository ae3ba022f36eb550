// Prints the title's description exactly as the page's rules hand it over, for the build to
// write into the page: the title can then be drawn before the rules have arrived.
#include <cstdio>

#include "title/title_layout.h"
#include "web/layout_json.h"

int main() {
  std::puts(pageText(titleLayout()).c_str());
  return 0;
}
