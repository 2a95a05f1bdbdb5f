/*
 * Splits a raw request target into its path and parameters and decodes the pieces afterwards. The
 * order matters: cutting at '?', '&' and '=' comes before decoding, so a value sent as "a%26b"
 * stays one value and becomes "a&b". The functions keep no state, and checking that a value is a
 * number is a separate step.
 */
#include "Http_Query.h"

#include <charconv>
#include <string_view>

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX (and '+' as a space in a query) decoded; a '%' without two hex digits stays as it is.
std::string decode(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' && plus_is_space) {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
      // For "%4a" the digits give 4 * 16 + 10 = 74, the letter 'J'; i then skips both digits.
      out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

std::string g_Http_Target_Path(const std::string& target) {
  // A '+' in a path is a literal plus, hence false. Without a '?', find gives npos and the whole
  // target is taken.
  return decode(std::string_view(target).substr(0, target.find('?')), false);
}

std::vector<std::pair<std::string, std::string>> g_Http_Query_Params(const std::string& target) {
  std::vector<std::pair<std::string, std::string>> params;
  const size_t question = target.find('?');
  if (question == std::string::npos) return params;
  size_t pos = question + 1;
  // After a trailing '&' pos equals the size; that gives an empty pair, and end + 1 then ends the
  // loop.
  while (pos <= target.size() && params.size() < HTTP_QUERY_MAX_PARAMS) {
    size_t end = target.find('&', pos);
    if (end == std::string::npos) end = target.size();
    const std::string pair = target.substr(pos, end - pos);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      const std::string name = pair.substr(0, eq);
      const std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
      params.emplace_back(decode(name, true), decode(value, true));
    }
    pos = end + 1;
  }
  return params;
}

bool g_Http_Parse_Index(const std::string& text, long long& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  long long parsed = 0;
  const auto result = std::from_chars(first, last, parsed);
  // Leftover text ("12x") and numbers outside long long both fail, and value then keeps what it
  // had.
  if (result.ec != std::errc() || result.ptr != last) return false;
  value = parsed;
  return true;
}
