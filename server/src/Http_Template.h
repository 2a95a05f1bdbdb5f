// Http_Template: the text templates of the HTTP content (the notice file,
// the web pages) with ${NAME} placeholders filled in at server start.
//
//   Http_Template_Values values = {{"HTTP_BASE", "http://127.0.0.1:8080"}};
//   std::string out, error;
//   if (!g_Http_Fill_Template(text, values, out, error)) g_Log("%s", error.c_str());
//
// Only the named values are put in; a placeholder without a value is an
// error (a typo in a template would otherwise go out to every client).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

using Http_Template_Values = std::vector<std::pair<std::string, std::string>>;

// Replaces every ${NAME} of `text` by its value. False, with `error` naming
// the placeholder, when a NAME has no value or a "${" is not closed.
bool g_Http_Fill_Template(const std::string& text, const Http_Template_Values& values, std::string& out,
                          std::string& error);

// The same text with every line ended by CR LF (LF and CR LF sources alike),
// as the client's line readers expect.
std::string g_Http_To_CRLF(const std::string& text);

// Reads a whole (small) file; false when it cannot be read or is larger
// than `max_bytes`.
bool g_Http_Read_Small_File(const std::string& path, std::string& out, size_t max_bytes = 1 << 20);
