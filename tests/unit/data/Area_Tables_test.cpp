// The province and regency tables, row by row, and the bounded lookups.
#include "data/Area_Tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One province as the reference list has it: the regencies from index 1 on,
// written the way the list writes them ("a", "b", ...).
struct Province_Case {
  // Row number shared by s_AREA_1, s_AREA_2 and s_AREA_2_Max. It must equal the row's position in
  // kProvinces, which EveryPickerRowHasAReferenceRow checks.
  int index;
  const char* province;
  // Expected s_AREA_2_Max value, one more than the number of names in `regencies`. Jambi lists 11
  // names, so it has 12 here, and its last valid index is 11.
  int entries;  // index 0 included
  // A single text with the quotes and the ", " separators in it. It is compared whole with the
  // output of Joined_Regencies, so a changed space or separator fails the row just as a changed
  // name does.
  const char* regencies;
};

// The raw string literals let the quotes around each name stand unescaped. Rows must stay in index
// order without gaps, and changing a list of names means changing its `entries` number too. Row 34
// has no regencies, so its list is the empty text and its count of 1 covers index 0 alone.
constexpr Province_Case kProvinces[] =
    {
        {0, "Aceh", 24,
         R"("Aceh Barat", "Aceh Besar", "Aceh Selatan", "Aceh Timur", "Aceh Tengah", "Aceh Utara", "Pidie", "Aceh Tenggara", "Aceh Singkil", "Bireuen", "Simeulue", "Aceh Barat Daya", "Aceh Tamiang", "Aceh Jaya", "Gayo Lues", "Nagan Raya", "Bener Meriah", "Pidie Jaya", "Kota Banda Aceh", "Kota Sabang", "Kota Lhokseumawe", "Kota Langsa", "Kota Subulussalam")"},
        {1, "Sumatera Utara", 34,
         R"("Asahan", "Deli Serdang", "Karo", "Labuhan Batu", "Langkat", "Nias", "Simalungun", "Tapanuli Selatan", "Tapanuli Tengah", "Tapanuli Utara", "Dairi", "Mandailing Natal", "Toba Samosir", "Humbang Hasundutan", "Nias Selatan", "Pakpak Bharat", "Samosir", "Serdang Bedagai", "Batu Bara", "Padang Lawas Utara", "Padang Lawas", "Labuhanbatu Selatan", "Labuhanbatu Utara", "Nias Utara", "Nias Barat", "Kota Medan", "Kota Pematang Siantar", "Kota Sibolga", "Kota Binjai", "Kota Tanjung Balai", "Kota Tebing Tinggi", "Kota Padang Sidempuan", "Kota Gunungsitoli")"},
        {2, "Sumatera Barat", 20,
         R"("Agam", "Lima Puluh Kota", "Padang Pariaman", "Pasaman", "Pesisir Selatan", "Sijunjung", "Kabupaten Solok", "Tanah Datar", "Kepulauan Mentawai", "Dharmasraya", "Pasaman Barat", "Solok Selatan", "Kota Padangpanjang", "Kota Payakumbuh", "Kota Sawahlunto", "Kota Solok", "Kota Bukittinggi", "Kota Padang", "Kota Pariaman")"},
        {3, "Jambi", 12,
         R"("Batang Hari", "Bungo", "Merangin", "Tanjung Jabung Barat", "Kerinci", "Tebo", "Muaro Jambi", "Sarolangun", "Tanjung Jabung Timur", "Kota Jambi", "Kota Sungai Penuh")"},
        {4, "Riau", 13,
         R"("Bengkalis", "Indragiri Hulu", "Kampar", "Indragiri Hilir", "Kuantan Singingi", "Pelalawan", "Rokan Hulu", "Rokan Hilir", "Siak", "Kepulauan Meranti", "Kota Pekanbaru", "Kota Dumai")"},
        {5, "Kepulauan Riau", 8,
         R"("Bintan", "Karimun", "Natuna", "Lingga", "Kepulauan Anambas", "Kota Batam", "Kota Tanjung Pinang")"},
        {6, "Bengkulu", 11,
         R"("Bengkulu Selatan", "Bengkulu Utara", "Rejang Lebong", "Kaur", "Seluma", "Muko-Muko", "Kepahiang", "Lebong", "Bengkulu Tengah", "Kota Bengkulu")"},
        {7, "Sumatera Selatan", 18,
         R"("Lahat", "Muara Enim", "Musi Banyuasin", "Musi Rawas", "Ogan Komering Ilir", "Ogan Komering Ulu", "Banyuasin", "Ogan Ilir", "Ogan Komering Ulu Timur", "Ogan Komering Ulu Selatan", "Empat Lawang", "Penukal Abab Lematang Ilir", "Musi Rawas Utara", "Kota Palembang", "Kota Prabumulih", "Kota Lubuk Linggau", "Kota Pagar Alam")"},
        {8, "Bangka Belitung", 8,
         R"("Bangka", "Belitung", "Bangka Barat", "Bangka Tengah", "Bangka Selatan", "Belitung Timur", "Kota Pangkal Pinang")"},
        {9,
         "Lampung", 16, R"("Lampung Selatan", "Lampung Tengah", "Lampung Utara", "Lampung Barat", "Tanggamus", "Tulang Bawang", "Lampung Timur", "Way Kanan", "Pesawaran", "Pringsewu", "Mesuji", "Tulang Bawang Barat", "Lampung Barat", "Lampung", "Kota Metro")"},
        {10, "Banten", 9,
         R"("Lebak", "Pandeglang", "Serang", "Tangerang", "Kota Tangerang", "Kota Cilegon", "Kota Serang", "Kota Tangerang Selatan")"},
        {11, "DKI Jakarta", 8,
         R"("Jakarta Barat", "Jakarta Pusat", "Jakarta Utara", "Jakarta Timur", "Jakarta Selatan", "Kepulauan Seribu", "Pilih lokasi 2")"},
        {12, "Jawa Barat", 28,
         R"("Bandung", "Bekasi", "Bogor", "Ciamis", "Cianjur", "Cirebon", "Garut", "Indramayu", "Karawang", "Kuningan", "Majalengka", "Sukabumi", "Sumedang", "Tasikmalaya", "Purwakarta", "Subang", "Bandung Barat", "Pangandaran", "Kota Bandung", "Kota Bogor", "Kota Cirebon", "Kota Sukabumi", "Kota Bekasi", "Kota Depok", "Kota Cimahi", "Kota Tasikmalaya", "Kota Banjar")"},
        {13, "Jawa Tengah", 36,
         R"("Banjarnegara", "Banyumas", "Blora", "Boyolali", "Brebes", "Cilacap", "Demak", "Grobogan", "Jepara", "Karanganyar", "Kebumen", "Kendal", "Klaten", "Kudus", "Magelang", "Pati", "Pekalongan", "Pemalang", "Purbalingga", "Purworejo", "Rembang", "Semarang", "Sragen", "Sukoharjo", "Tegal", "Temanggung", "Wonogiri", "Wonosobo", "Batang", "Kota Surakarta", "Kota Semarang", "Kota Pekalongan", "Kota Magelang", "Kota Salatiga", "Kota Tegal")"},
        {14, "DI Yogyakarta", 6, R"("Bantul", "Gunung Kidul", "Sleman", "Kulon Progo", "Yogyakarta")"},
        {15, "Jawa Timur", 39,
         R"("Bangkalan", "Banyuwangi", "Blitar", "Bojonegoro", "Bondowoso", "Gresik", "Jember", "Jombang", "Kediri", "Lamongan", "Lumajang", "Madiun", "Magetan", "Malang", "Mojokerto", "Nganjuk", "Ngawi", "Pacitan", "Pamekasan", "Pasuruan", "Ponorogo", "Probolinggo", "Sampang", "Sidoarjo", "Situbondo", "Sumenep", "Trenggalek", "Tuban", "Tulungagung", "Kota Kediri", "Kota Madiun", "Kota Malang", "Kota Surabaya", "Kota Mojokerto", "Kota Pasuruan", "Kota Probolinggo", "Kota Blitar", "Kota Batu")"},
        {16, "Bali", 10,
         R"("Badung", "Bangli", "Buleleng", "Gianyar", "Jembrana", "Karangasem", "Klungkung", "Tabanan", "Kota Denpasar")"},
        {17, "Nusa Tenggara Barat", 11,
         R"("Bima", "Dompu", "Lombok Barat", "Lombok Tengah", "Lombok Timur", "Sumbawa", "Sumbawa Barat", "Lombok Utara", "Kota Mataram", "Kota Bima")"},
        {18, "Nusa Tenggara Timur", 23,
         R"("Alor", "Belu", "Ende", "Flores Timur", "Kupang", "Manggarai", "Ngada", "Sikka", "Sumba Barat", "Sumba Timur", "Timor Tengah Selatan", "Timor Tengah Utara", "Lembata", "Rote Ndao", "Manggarai Barat", "Manggarai Timur", "Nagekeo", "Sumba Barat Daya", "Sumba Tengah", "Sabu Raijua", "Malaka", "Kota Kupang")"},
        {19, "Kalimantan Barat", 15,
         R"("Kapuas Hulu", "Ketapang", "Pontianak", "Sambas", "Sanggau", "Sintang", "Bengkayang", "Landak", "Melawi", "Sekadau", "Kayong Utara", "Kubu Raya", "Kota Pontianak", "Kota Singkawang")"},
        {20,
         "Kalimantan Tengah", 15, R"("Barito Selatan", "Barito Utara", "Kapuas", "Kotawaringin Barat", "Kotawaringin Timur", "Barito Timur", "Gunung Mas", "Katingan", "Lamandau", "Murung Raya", "Pulang Pisau", "Sukamara", "Seruyan", "Kota Palangkaraya")"},
        {21, "Kalimantan Selatan", 14,
         R"("Banjar Baru", "Barito Kuala", "Hulu Sungai Selatan", "Hulu Sungai Tengah", "Hulu Sungai Utara", "Kotabaru", "Tanah Laut", "Tabalong", "Tapin", "Tanah Bumbu", "Balangan", "Kota Banjarmasin", "Kota Banjarbaru")"},
        {22, "Kalimantan Timur", 11,
         R"("Berau", "Kutai Kartanegara", "Paser", "Kutai Barat", "Kutai Timur", "Penajam Paser Utara", "Mahakam Ulu", "Kota Balikpapan", "Kota Samarinda", "Kota Bontang")"},
        {23, "Kalimantan Utara", 6, R"("Bulungan", "Malinau", "Nunukan", "Tana Tidung", "Kota Tarakan")"},
        {24, "Sulawesi Utara", 16,
         R"("Bolaang Mongondow", "Kepulauan Sangihe", "Minahasa", "Kepulauan Talaud", "Minahasa Selatan", "Minahasa Utara", "Minahasa Tenggara", "Kepulauan Siau Tagulandang Biaro", "Bolaang Mongondow Utara", "Bolaang Mongondow Timur", "Bolaang Mongondow Selatan", "Kota Manado", "Kota Bitung", "Kota Tomohon", "Kota Kotamobagu")"},
        {25, "Gorontalo", 7,
         R"("Gorontalo", "Boalemo", "Bone Bolango", "Pohuwato", "Gorontalo Utara", "Kota Gorontalo")"},
        {26, "Sulawesi Tengah", 14,
         R"("Banggai", "Donggala", "Poso", "Toli-Toli", "Banggai Kepulauan", "Buol", "Morowali", "Parigi Moutong", "Tojo Una-Una", "Sigi", "Banggai Laut", "Morowali Utara", "Kota Palu")"},
        {27, "Sulawesi Barat", 7,
         R"("Majene", "Mamuju", "Polewali Mandar", "Mamasa", "Mamuju Utara", "Mamuju Tengah")"},
        {28, "Sulawesi Selatan", 24,
         R"("Bantaeng", "Barru", "Bone", "Bulukumba", "Enrekang", "Gowa", "Jeneponto", "Luwu", "Maros", "Pangkajene Kepulauan", "Pinrang", "KepulauanSelayar", "Sinjai", "Sidenreng Rappang", "Soppeng", "Takalar", "Tana Toraja", "Wajo", "Luwu Utara", "Luwu Timur", "Toraja Utara", "Kota Makassar", "Kota Pare-Pare")"},
        {29, "Sulawesi Tenggara", 15,
         R"("Bombana", "Buton", "Kolaka", "Konawe", "Muna", "Wakatobi", "Kolaka Utara", "Konawe Selatan", "Konawe Utara", "Buton Utara", "Kolaka Timur", "Konawe Kepulauan", "Kota Kendari", "Kota Bau-Bau")"},
        {30, "Maluku", 12,
         R"("Maluku Tengah", "Maluku Tenggara", "Buru", "Maluku Tenggara Barat", "Seram Bagian Barat", "Seram Bagian Timur", "Kepulauan Aru", "Maluku Barat Daya", "Buru Selatan", "Kota Ambon", "Kota Tual")"},
        {31, "Maluku Utara", 11,
         R"("Halmahera Barat", "Halmahera Tengah", "Halmahera Selatan", "Halmahera Timur", "Halmahera Utara", "Kepulauan Sula", "Pulau Morotai", "Pulau Taliabu", "Kota Ternate", "Kota Tidore")"},
        {32, "Papua Barat", 14,
         R"("Fak-Fak", "Manokwari", "Sorong", "Teluk Wondama", "Kaimana", "Raja Ampat", "Sorong Selatan", "Teluk Bintuni", "Tambrauw", "Maybrat", "Manokwari Selatan", "Pegunungan Arfak", "Kota Sorong")"},
        {33, "Papua", 30,
         R"("Biak Numfor", "Jayapura", "Jayawijaya", "Merauke", "Nabire", "Kepulauan Yapen", "Mimika", "Paniai", "Puncak Jaya", "Asmat", "Boven Digoel", "Keerom", "Sarmi", "Mappi", "Pegunungan Bintang", "Tolikara", "Waropen", "Yahukimo", "Supiori", "Mamberamo Raya", "Mamberamo Tengah", "Yalimo", "Lanny Jaya", "Nduga", "Puncak", "Dogiyai", "Intan Jaya", "Deiyai", "Kota Jayapura")"},
        {34, "Pilih lokasi 1", 1, R"()"},
};

// The row's entries 1 .. count-1 written like the reference list.
std::string Joined_Regencies(int row, int count) {
  // Neither `row` nor `count` is checked here. The caller passes a count it has already compared
  // with s_AREA_2_Max.
  std::string out;
  // Index 0 holds the not-chosen text, which the reference lists leave out. With a count of 1 the
  // loop does not run, and the empty result matches the empty list of row 34.
  for (int i = 1; i < count; ++i) {
    // The separator goes in front of every name but the first, so nothing has to be trimmed at the
    // end. A count of 3 gives two quoted names with one ", " between them.
    if (i > 1) out += ", ";
    out += '"';
    // Appending reads up to the terminating NUL, so an entry inside the counted range must not be
    // a null pointer.
    out += s_AREA_2[row][i];
    out += '"';
  }
  return out;
}

// Holds no state of its own; it only gives the parameter type, so that each province runs and
// fails as a separate test.
class Area_Row_Test : public ::testing::TestWithParam<Province_Case> {};

// Checks a whole row of s_AREA_2: the not-chosen text at index 0, the names from 1 to entries - 1,
// then empty texts up to AREA_2_SIZE.
TEST_P(Area_Row_Test, MatchesTheReferenceList) {
  const Province_Case& c = GetParam();
  EXPECT_STREQ(s_AREA_1[c.index], c.province);
  // A wrong count ends the test here, because `entries` sets both the range that is joined and the
  // start of the empty tail below.
  ASSERT_EQ(s_AREA_2_Max[c.index], c.entries);
  EXPECT_STREQ(s_AREA_2[c.index][0], "Pilih lokasi 2");
  // One comparison finds a missing, misspelled or swapped name, since any of these changes the
  // joined text. For row 23, with 6 entries, it covers indexes 1 to 5.
  EXPECT_EQ(Joined_Regencies(c.index, c.entries), c.regencies);
  // Covers the unused end of the row. Jambi checks indexes 12 to 38, while Jawa Timur has 39
  // entries, the full row size, so the loop has no passes there.
  for (int i = c.entries; i < AREA_2_SIZE; ++i) {
    // A pointer left out of an array initializer is null, not an empty text. The assertion ends
    // the test at the first such entry, and the message gives its index.
    ASSERT_NE(s_AREA_2[c.index][i], nullptr) << "entry " << i;
    EXPECT_STREQ(s_AREA_2[c.index][i], "") << "entry " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(AllProvinces, Area_Row_Test, ::testing::ValuesIn(kProvinces),
                         [](const ::testing::TestParamInfo<Province_Case>& info) {
                           // A test name suffix may hold only letters, digits and underscores and
                           // must be unique. Province names such as "Sumatera Utara" contain
                           // spaces, so the index is used, giving Row0 to Row34.
                           return "Row" + std::to_string(info.param.index);
                         });

// Ties the reference list to the picker. Without this check, a province added to s_AREA_1 alone
// would have no row test, and nothing in Area_Row_Test would show it.
TEST(Area_Tables, EveryPickerRowHasAReferenceRow) {
  // Must be an assertion: the loop below indexes kProvinces up to s_AREA_1_Max, so a larger
  // maximum would read past the end of the array. The cast makes both sides unsigned.
  ASSERT_EQ(std::size(kProvinces), static_cast<size_t>(s_AREA_1_Max));
  // A skipped or repeated index shows up here. If the row at position 5 carried index 4, row 4
  // would be tested twice and row 5 not at all.
  for (int i = 0; i < s_AREA_1_Max; ++i) EXPECT_EQ(kProvinces[i].index, i);
}

// The array has one slot more than the picker has rows: indexes 0 to 34 can be picked, and index
// 35 holds an empty text that s_AREA_1_Max leaves out.
TEST(Area_Tables, ProvinceListEndsWithTheNotChosenRowAndAnEmptyText) {
  EXPECT_EQ(s_AREA_1_Max, 35);
  EXPECT_EQ(s_AREA_1.size(), 36u);
  EXPECT_STREQ(s_AREA_1[AREA_1_NOT_CHOSEN], "Pilih lokasi 1");
  // The extra slot must hold a real empty text and not a null pointer, so the two are told apart
  // before the contents are compared.
  ASSERT_NE(s_AREA_1[35], nullptr);
  EXPECT_STREQ(s_AREA_1[35], "");
  // The not-chosen province offers just index 0, its own not-chosen text, and so no regency.
  EXPECT_EQ(s_AREA_2_Max[AREA_1_NOT_CHOSEN], 1);
}

// These values also stand in kProvinces. Here they are pinned by position, so tidying both tables
// in the same way still fails a test.
TEST(Area_Tables, ShippedOdditiesAreKept) {
  // Index 7 lies inside the counted range, as row 11 has 8 entries. The same text as at index 0 is
  // therefore a selectable entry of this row.
  EXPECT_STREQ(s_AREA_2[11][7], "Pilih lokasi 2") << "DKI Jakarta's second not-chosen entry";
  // The same name stands at index 4 and again at 13, so a name alone does not identify an entry in
  // this row; the index does.
  EXPECT_STREQ(s_AREA_2[9][4], "Lampung Barat");
  EXPECT_STREQ(s_AREA_2[9][13], "Lampung Barat");
  EXPECT_STREQ(s_AREA_2[9][14], "Lampung");
  // Written without the space that other names of this kind have, such as "Kepulauan Mentawai" in
  // row 2.
  EXPECT_STREQ(s_AREA_2[28][12], "KepulauanSelayar");
  // Index 0 and 38 names make 39 entries, so this row has no empty tail and its last entry is at
  // index 38.
  EXPECT_EQ(s_AREA_2_Max[15], AREA_2_SIZE) << "Jawa Timur fills its row";
  EXPECT_STREQ(s_AREA_2[15][38], "Kota Batu");
}

// One pair of indexes and what all three lookup functions must return for it. The indexes are
// plain ints so that negative values can be passed.
struct Lookup_Case {
  const char* name;
  int area1;
  int area2;
  const char* province;
  const char* regency;
  // Expected number of entries for `area1` alone; it does not depend on `area2`, so a bad column
  // still goes with the province's real count.
  int count;
};

class Area_Lookup_Test : public ::testing::TestWithParam<Lookup_Case> {};

// EXPECT_STREQ treats a null pointer and an empty text as different, so for indexes out of range
// the lookups must return "" and not null.
TEST_P(Area_Lookup_Test, StaysInsideTheTables) {
  const Lookup_Case& c = GetParam();
  EXPECT_STREQ(g_Get_Area_1(c.area1), c.province);
  EXPECT_STREQ(g_Get_Area_2(c.area1, c.area2), c.regency);
  EXPECT_EQ(g_Get_Area_2_Count(c.area1), c.count);
}

// Each limit is tried on both sides. Column 38 is the last of a row and 39 the first outside it.
// Column 30 of Bali is inside the row but past its 10 entries, so it yields a stored empty text.
// Province 35 is the extra empty slot and 36 the first index past the array; both give empty texts
// and a count of 0.
INSTANTIATE_TEST_SUITE_P(
    Bounds, Area_Lookup_Test,
    ::testing::Values(Lookup_Case{"FirstProvinceFirstEntry", 0, 0, "Aceh", "Pilih lokasi 2", 24},
                      Lookup_Case{"LastRegencyOfARow", 3, 11, "Jambi", "Kota Sungai Penuh", 12},
                      Lookup_Case{"PastTheListInsideTheRow", 16, 30, "Bali", "", 10},
                      Lookup_Case{"LastColumn", 15, 38, "Jawa Timur", "Kota Batu", 39},
                      Lookup_Case{"ColumnPastTheRow", 15, 39, "Jawa Timur", "", 39},
                      Lookup_Case{"NegativeColumn", 15, -1, "Jawa Timur", "", 39},
                      Lookup_Case{"NotChosenProvince", 34, 0, "Pilih lokasi 1", "Pilih lokasi 2", 1},
                      Lookup_Case{"EmptyProvinceText", 35, 0, "", "", 0},
                      Lookup_Case{"ProvincePastTheList", 36, 0, "", "", 0},
                      Lookup_Case{"ProvinceByteMaximum", 255, 255, "", "", 0},
                      Lookup_Case{"NegativeProvince", -1, 0, "", "", 0}),
    [](const ::testing::TestParamInfo<Lookup_Case>& info) { return std::string(info.param.name); });

}  // namespace
