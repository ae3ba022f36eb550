// Looking controls up in a screen's description.
#include "core/layout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace layout {

const Control& Form::control(std::string_view name) const {
  for (const Control& c : controls) {
    if (c.name == name) return c;
  }
  // A front end asking for a control the table lacks is a programming error.
  std::fprintf(stderr, "no control %.*s on %s\n", static_cast<int>(name.size()), name.data(),
               caption.c_str());
  std::abort();
}

std::vector<const Control*> Form::tabOrder() const {
  std::vector<const Control*> order;
  for (const Control& c : controls) {
    const bool focusable = c.kind == Kind::Button || c.kind == Kind::ScrollBar ||
                           c.kind == Kind::RichText ||
                           (c.kind == Kind::TextBox && (c.enabled || c.readerStop));
    if (c.tabIndex >= 0 && focusable) order.push_back(&c);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
  return order;
}

}  // namespace layout
