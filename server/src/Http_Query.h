// Http_Query: the query part of a request, as the push web calls send it
// ("?Send_Player_Index=12&Player_Index=7"), kept in its order and decoded,
// and the one number check applied to the values.
//
//   auto params = g_Http_Query_Params(req.target);   // [("Send_Player_Index","12"), ...]
//   long long index;
//   if (g_Http_Parse_Index(value, index)) ...        // numbers only
#pragma once

#include <string>
#include <utility>
#include <vector>

// The request line is already bounded (Http_Limits::head_bytes); past this
// many parameters the rest are dropped.
inline constexpr size_t HTTP_QUERY_MAX_PARAMS = 32;

// The path part of a request target, %XX decoded (a %00 stays in it as a
// zero byte, so it matches no name).
std::string g_Http_Target_Path(const std::string& target);

// name=value pairs of the part after '?' (a pair without '=' has an empty
// value; empty pairs are skipped), %XX and '+' decoded.
std::vector<std::pair<std::string, std::string>> g_Http_Query_Params(const std::string& target);

// A decimal integer (optional '-'), nothing else, within 64 bits.
bool g_Http_Parse_Index(const std::string& text, long long& value);
