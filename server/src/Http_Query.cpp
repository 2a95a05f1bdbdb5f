#include "Http_Query.h"

#include <httplib.h>

#include <charconv>

std::vector<std::pair<std::string, std::string>> g_Http_Query_Params(const std::string& target) {
  std::vector<std::pair<std::string, std::string>> params;
  const size_t question = target.find('?');
  if (question == std::string::npos) return params;
  size_t pos = question + 1;
  while (pos <= target.size() && params.size() < HTTP_QUERY_MAX_PARAMS) {
    size_t end = target.find('&', pos);
    if (end == std::string::npos) end = target.size();
    const std::string pair = target.substr(pos, end - pos);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      const std::string name = pair.substr(0, eq);
      const std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
      params.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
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
  if (result.ec != std::errc() || result.ptr != last) return false;
  value = parsed;
  return true;
}
