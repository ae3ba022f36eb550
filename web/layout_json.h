// The screens' descriptions as the page reads them, in JSON. The page's rules hand them over
// at run time, and the build writes the title's into the page itself, so both come from here.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "core/layout.h"

namespace layout {

void to_json(nlohmann::json& j, const Colour& c);
void to_json(nlohmann::json& j, const Form& f);

}  // namespace layout

// JSON as the page gets it: a text that is not UTF-8 shows with replacement marks rather than
// stopping the game.
std::string pageText(const nlohmann::json& j);
