// The racers of one race: the two name tables and the draw of six names and odds.
#include "desk/roster.h"

#include <cmath>

const std::array<const char*, kNameTableSize> surnameTable = {
    "名無", "田中", "山田", "山下", "石井", "中井", "押川", "柳瀬", "小野", "西田",
    "鈴木", "後藤", "吉野", "平",   "林",   "島田", "新実", "石原", "栗田", "黒木",
    "沢田", "中村", "日高", "中川", "川上", "森",   "原田", "長嶋"};

const std::array<const char*, kNameTableSize> givenNameTable = {
    "権辺江", "一郎", "太郎", "大樹", "哲郎", "孝幸", "誠一", "誠二", "裕次郎", "正史",
    "信治",   "治",   "啓介", "大輔", "幸男", "透",   "和正", "雄生", "和茂",   "平次",
    "祐一",   "大作", "翔太", "隆昭", "徳正", "光輝", "康生", "拓也"};

namespace {
// floor(r * n) worked in double: r is below 1, so the index stays below n.
int scaled(float r, int n) {
  return static_cast<int>(std::floor(static_cast<double>(r) * n));
}
}  // namespace

std::string fullName(int surname, int givenName) {
  return std::string(surnameTable[surname]) + "  " + givenNameTable[givenName];
}

void drawRoster(GameState& state, Platform& platform) {
  for (int k = 0; k < kRacers; ++k) {
    bool repeated = true;
    while (repeated) {
      state.racerOdds[k] = static_cast<float>(scaled(platform.nextRandom(), 10000) + 5000);
      const int s = scaled(platform.nextRandom(), kNameTableSize);
      const int g = scaled(platform.nextRandom(), kNameTableSize);
      state.racerNames[k] = fullName(s, g);
      repeated = false;
      for (int j = 0; j < k; ++j) repeated = repeated || state.racerNames[j] == state.racerNames[k];
    }
  }
}
