// Area_Tables: the Indonesian provinces and their regencies and cities, as
// the character form, its pickers and the profile panel show them. Only the
// indexes travel (the area bytes of the account and player records); these
// tables turn them back into names.
//
//   label->setString(g_Get_Area_1(g_ACCOUNT_INFO.m_Area1));                        // province
//   label->setString(g_Get_Area_2(g_ACCOUNT_INFO.m_Area1, g_ACCOUNT_INFO.m_Area2));  // regency
//   for (int i = 0; i < g_Get_Area_2_Count(area1); ++i) ... s_AREA_2[area1][i] ...
//
// s_AREA_1 has 36 texts: 0-33 the provinces, 34 "Pilih lokasi 1" (no
// province chosen yet), 35 empty. The province picker shows the first
// s_AREA_1_Max (35) of them. s_AREA_2 has one row of 39 texts per entry of
// the province picker: "Pilih lokasi 2" (no regency chosen yet) at index 0,
// then the regencies and cities; the rest of a row is "" (never null).
// s_AREA_2_Max holds each row's number of entries, index 0 included.
//
// The lists are kept exactly as the game has always shipped them, because
// the server and stored records know regencies by these indexes: DKI
// Jakarta ends with a second "Pilih lokasi 2" (index 7), Lampung lists
// "Lampung Barat" twice and "Lampung" among its entries, and Sulawesi
// Selatan spells "KepulauanSelayar" without a space. A regency index only
// means something within its own province.
//
// Records may carry any byte, so index with the g_Get_ functions whenever
// the index did not come from these tables: outside the tables they give ""
// (and a count of 0). Built at compile time; read-only; any thread.
#pragma once

#include <array>

inline constexpr int AREA_1_SIZE = 36;        // texts of s_AREA_1
inline constexpr int AREA_2_ROWS = 35;        // rows of s_AREA_2 (provinces 0-33 and "Pilih lokasi 1")
inline constexpr int AREA_2_SIZE = 39;        // texts per row of s_AREA_2
inline constexpr int AREA_1_NOT_CHOSEN = 34;  // the "Pilih lokasi 1" province index
inline constexpr int AREA_2_NOT_CHOSEN = 0;   // the "Pilih lokasi 2" regency index

extern const std::array<const char*, AREA_1_SIZE> s_AREA_1;
extern const std::array<std::array<const char*, AREA_2_SIZE>, AREA_2_ROWS> s_AREA_2;
extern const int s_AREA_1_Max;                           // 35: rows of the province picker
extern const std::array<int, AREA_2_ROWS> s_AREA_2_Max;  // entries of each row, index 0 included

// s_AREA_1[area1], or "" outside 0-35.
const char* g_Get_Area_1(int area1);
// s_AREA_2[area1][area2], or "" outside 0-34 / 0-38.
const char* g_Get_Area_2(int area1, int area2);
// s_AREA_2_Max[area1], or 0 outside 0-34.
int g_Get_Area_2_Count(int area1);
