/*
 * Prepares text content for sending: reads a file under a size limit, fills in its placeholders
 * and sets its line ends. The three steps do not call each other, so the caller chooses which to
 * use and in what order.
 */
#include "Http_Template.h"

#include <filesystem>
#include <fstream>
#include <system_error>

bool g_Http_Fill_Template(const std::string& text, const Http_Template_Values& values, std::string& out,
                          std::string& error) {
  // On failure out keeps the part filled so far, so look at the result before using it.
  out.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find("${", pos);
    if (open == std::string::npos) {
      out.append(text, pos, std::string::npos);
      break;
    }
    out.append(text, pos, open - pos);
    const size_t close = text.find('}', open + 2);
    if (close == std::string::npos) {
      error = "unclosed \"${\"";
      return false;
    }
    const std::string name = text.substr(open + 2, close - open - 2);
    bool found = false;
    // The first entry with the name wins. The scan goes on after the '}', so a "${" inside a value
    // is not expanded.
    for (const auto& [key, value] : values) {
      if (key != name) continue;
      out += value;
      found = true;
      break;
    }
    if (!found) {
      error = "no value for ${" + name + "}";
      return false;
    }
    pos = close + 1;
  }
  return true;
}

std::string g_Http_To_CRLF(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') continue;  // re-added before each LF
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

bool g_Http_Read_Small_File(const std::string& path, std::string& out, size_t max_bytes) {
  out.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const auto size = std::filesystem::file_size(path, ec);
  // Checked before memory is taken for the content.
  if (ec || size > max_bytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(static_cast<size_t>(size), '\0');
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  // A file that shrank after its size was read gives fewer bytes; this cuts off the zero padding.
  out.resize(static_cast<size_t>(in.gcount()));
  return true;
}
