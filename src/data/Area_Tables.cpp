// Area_Tables: the province list and the regency lists of every province.
// Rows are written out as the game has always shipped them, oddities
// included (see the header); the full 39-wide rows and the counts are filled
// in at compile time from these lists, and static_asserts hold the stated
// counts to the lists' lengths.
#include "data/Area_Tables.h"

#include <cstddef>

namespace {

// Index 0 of each regency list holds this text, so a regency index of 0 reads as "not chosen" and
// the first real regency is index 1.
constexpr const char* kNone = "Pilih lokasi 2";

// The regency lists are laid out by hand, as the provinces read.
// clang-format off
// 0 "Aceh"
constexpr const char* kRow_Aceh[] = {
    kNone, "Aceh Barat", "Aceh Besar", "Aceh Selatan", "Aceh Timur", "Aceh Tengah", "Aceh Utara", "Pidie",
    "Aceh Tenggara", "Aceh Singkil", "Bireuen", "Simeulue", "Aceh Barat Daya", "Aceh Tamiang", "Aceh Jaya",
    "Gayo Lues", "Nagan Raya", "Bener Meriah", "Pidie Jaya", "Kota Banda Aceh", "Kota Sabang",
    "Kota Lhokseumawe", "Kota Langsa", "Kota Subulussalam"
};

// 1 "Sumatera Utara"
constexpr const char* kRow_Sumatera_Utara[] = {
    kNone, "Asahan", "Deli Serdang", "Karo", "Labuhan Batu", "Langkat", "Nias", "Simalungun",
    "Tapanuli Selatan", "Tapanuli Tengah", "Tapanuli Utara", "Dairi", "Mandailing Natal", "Toba Samosir",
    "Humbang Hasundutan", "Nias Selatan", "Pakpak Bharat", "Samosir", "Serdang Bedagai", "Batu Bara",
    "Padang Lawas Utara", "Padang Lawas", "Labuhanbatu Selatan", "Labuhanbatu Utara", "Nias Utara",
    "Nias Barat", "Kota Medan", "Kota Pematang Siantar", "Kota Sibolga", "Kota Binjai", "Kota Tanjung Balai",
    "Kota Tebing Tinggi", "Kota Padang Sidempuan", "Kota Gunungsitoli"
};

// 2 "Sumatera Barat"
constexpr const char* kRow_Sumatera_Barat[] = {
    kNone, "Agam", "Lima Puluh Kota", "Padang Pariaman", "Pasaman", "Pesisir Selatan", "Sijunjung",
    "Kabupaten Solok", "Tanah Datar", "Kepulauan Mentawai", "Dharmasraya", "Pasaman Barat", "Solok Selatan",
    "Kota Padangpanjang", "Kota Payakumbuh", "Kota Sawahlunto", "Kota Solok", "Kota Bukittinggi",
    "Kota Padang", "Kota Pariaman"
};

// 3 "Jambi"
constexpr const char* kRow_Jambi[] = {
    kNone, "Batang Hari", "Bungo", "Merangin", "Tanjung Jabung Barat", "Kerinci", "Tebo", "Muaro Jambi",
    "Sarolangun", "Tanjung Jabung Timur", "Kota Jambi", "Kota Sungai Penuh"
};

// 4 "Riau"
constexpr const char* kRow_Riau[] = {
    kNone, "Bengkalis", "Indragiri Hulu", "Kampar", "Indragiri Hilir", "Kuantan Singingi", "Pelalawan",
    "Rokan Hulu", "Rokan Hilir", "Siak", "Kepulauan Meranti", "Kota Pekanbaru", "Kota Dumai"
};

// 5 "Kepulauan Riau"
constexpr const char* kRow_Kepulauan_Riau[] = {
    kNone, "Bintan", "Karimun", "Natuna", "Lingga", "Kepulauan Anambas", "Kota Batam", "Kota Tanjung Pinang"
};

// 6 "Bengkulu"
constexpr const char* kRow_Bengkulu[] = {
    kNone, "Bengkulu Selatan", "Bengkulu Utara", "Rejang Lebong", "Kaur", "Seluma", "Muko-Muko", "Kepahiang",
    "Lebong", "Bengkulu Tengah", "Kota Bengkulu"
};

// 7 "Sumatera Selatan"
constexpr const char* kRow_Sumatera_Selatan[] = {
    kNone, "Lahat", "Muara Enim", "Musi Banyuasin", "Musi Rawas", "Ogan Komering Ilir", "Ogan Komering Ulu",
    "Banyuasin", "Ogan Ilir", "Ogan Komering Ulu Timur", "Ogan Komering Ulu Selatan", "Empat Lawang",
    "Penukal Abab Lematang Ilir", "Musi Rawas Utara", "Kota Palembang", "Kota Prabumulih",
    "Kota Lubuk Linggau", "Kota Pagar Alam"
};

// 8 "Bangka Belitung"
constexpr const char* kRow_Bangka_Belitung[] = {
    kNone, "Bangka", "Belitung", "Bangka Barat", "Bangka Tengah", "Bangka Selatan", "Belitung Timur",
    "Kota Pangkal Pinang"
};

// 9 "Lampung" ("Lampung Barat" twice and "Lampung" itself, as shipped)
constexpr const char* kRow_Lampung[] = {
    kNone, "Lampung Selatan", "Lampung Tengah", "Lampung Utara", "Lampung Barat", "Tanggamus", "Tulang Bawang",
    "Lampung Timur", "Way Kanan", "Pesawaran", "Pringsewu", "Mesuji", "Tulang Bawang Barat", "Lampung Barat",
    "Lampung", "Kota Metro"
};

// 10 "Banten"
constexpr const char* kRow_Banten[] = {
    kNone, "Lebak", "Pandeglang", "Serang", "Tangerang", "Kota Tangerang", "Kota Cilegon", "Kota Serang",
    "Kota Tangerang Selatan"
};

// 11 "DKI Jakarta" (ends with a second "Pilih lokasi 2", which the form still
// refuses as "not chosen")
constexpr const char* kRow_DKI_Jakarta[] = {
    kNone, "Jakarta Barat", "Jakarta Pusat", "Jakarta Utara", "Jakarta Timur", "Jakarta Selatan",
    "Kepulauan Seribu", "Pilih lokasi 2"
};

// 12 "Jawa Barat"
constexpr const char* kRow_Jawa_Barat[] = {
    kNone, "Bandung", "Bekasi", "Bogor", "Ciamis", "Cianjur", "Cirebon", "Garut", "Indramayu", "Karawang",
    "Kuningan", "Majalengka", "Sukabumi", "Sumedang", "Tasikmalaya", "Purwakarta", "Subang", "Bandung Barat",
    "Pangandaran", "Kota Bandung", "Kota Bogor", "Kota Cirebon", "Kota Sukabumi", "Kota Bekasi", "Kota Depok",
    "Kota Cimahi", "Kota Tasikmalaya", "Kota Banjar"
};

// 13 "Jawa Tengah"
constexpr const char* kRow_Jawa_Tengah[] = {
    kNone, "Banjarnegara", "Banyumas", "Blora", "Boyolali", "Brebes", "Cilacap", "Demak", "Grobogan", "Jepara",
    "Karanganyar", "Kebumen", "Kendal", "Klaten", "Kudus", "Magelang", "Pati", "Pekalongan", "Pemalang",
    "Purbalingga", "Purworejo", "Rembang", "Semarang", "Sragen", "Sukoharjo", "Tegal", "Temanggung",
    "Wonogiri", "Wonosobo", "Batang", "Kota Surakarta", "Kota Semarang", "Kota Pekalongan", "Kota Magelang",
    "Kota Salatiga", "Kota Tegal"
};

// 14 "DI Yogyakarta"
constexpr const char* kRow_DI_Yogyakarta[] = {
    kNone, "Bantul", "Gunung Kidul", "Sleman", "Kulon Progo", "Yogyakarta"
};

// 15 "Jawa Timur"
constexpr const char* kRow_Jawa_Timur[] = {
    kNone, "Bangkalan", "Banyuwangi", "Blitar", "Bojonegoro", "Bondowoso", "Gresik", "Jember", "Jombang",
    "Kediri", "Lamongan", "Lumajang", "Madiun", "Magetan", "Malang", "Mojokerto", "Nganjuk", "Ngawi",
    "Pacitan", "Pamekasan", "Pasuruan", "Ponorogo", "Probolinggo", "Sampang", "Sidoarjo", "Situbondo",
    "Sumenep", "Trenggalek", "Tuban", "Tulungagung", "Kota Kediri", "Kota Madiun", "Kota Malang",
    "Kota Surabaya", "Kota Mojokerto", "Kota Pasuruan", "Kota Probolinggo", "Kota Blitar", "Kota Batu"
};

// 16 "Bali"
constexpr const char* kRow_Bali[] = {
    kNone, "Badung", "Bangli", "Buleleng", "Gianyar", "Jembrana", "Karangasem", "Klungkung", "Tabanan",
    "Kota Denpasar"
};

// 17 "Nusa Tenggara Barat"
constexpr const char* kRow_Nusa_Tenggara_Barat[] = {
    kNone, "Bima", "Dompu", "Lombok Barat", "Lombok Tengah", "Lombok Timur", "Sumbawa", "Sumbawa Barat",
    "Lombok Utara", "Kota Mataram", "Kota Bima"
};

// 18 "Nusa Tenggara Timur"
constexpr const char* kRow_Nusa_Tenggara_Timur[] = {
    kNone, "Alor", "Belu", "Ende", "Flores Timur", "Kupang", "Manggarai", "Ngada", "Sikka", "Sumba Barat",
    "Sumba Timur", "Timor Tengah Selatan", "Timor Tengah Utara", "Lembata", "Rote Ndao", "Manggarai Barat",
    "Manggarai Timur", "Nagekeo", "Sumba Barat Daya", "Sumba Tengah", "Sabu Raijua", "Malaka", "Kota Kupang"
};

// 19 "Kalimantan Barat"
constexpr const char* kRow_Kalimantan_Barat[] = {
    kNone, "Kapuas Hulu", "Ketapang", "Pontianak", "Sambas", "Sanggau", "Sintang", "Bengkayang", "Landak",
    "Melawi", "Sekadau", "Kayong Utara", "Kubu Raya", "Kota Pontianak", "Kota Singkawang"
};

// 20 "Kalimantan Tengah"
constexpr const char* kRow_Kalimantan_Tengah[] = {
    kNone, "Barito Selatan", "Barito Utara", "Kapuas", "Kotawaringin Barat", "Kotawaringin Timur",
    "Barito Timur", "Gunung Mas", "Katingan", "Lamandau", "Murung Raya", "Pulang Pisau", "Sukamara", "Seruyan",
    "Kota Palangkaraya"
};

// 21 "Kalimantan Selatan"
constexpr const char* kRow_Kalimantan_Selatan[] = {
    kNone, "Banjar Baru", "Barito Kuala", "Hulu Sungai Selatan", "Hulu Sungai Tengah", "Hulu Sungai Utara",
    "Kotabaru", "Tanah Laut", "Tabalong", "Tapin", "Tanah Bumbu", "Balangan", "Kota Banjarmasin",
    "Kota Banjarbaru"
};

// 22 "Kalimantan Timur"
constexpr const char* kRow_Kalimantan_Timur[] = {
    kNone, "Berau", "Kutai Kartanegara", "Paser", "Kutai Barat", "Kutai Timur", "Penajam Paser Utara",
    "Mahakam Ulu", "Kota Balikpapan", "Kota Samarinda", "Kota Bontang"
};

// 23 "Kalimantan Utara"
constexpr const char* kRow_Kalimantan_Utara[] = {
    kNone, "Bulungan", "Malinau", "Nunukan", "Tana Tidung", "Kota Tarakan"
};

// 24 "Sulawesi Utara"
constexpr const char* kRow_Sulawesi_Utara[] = {
    kNone, "Bolaang Mongondow", "Kepulauan Sangihe", "Minahasa", "Kepulauan Talaud", "Minahasa Selatan",
    "Minahasa Utara", "Minahasa Tenggara", "Kepulauan Siau Tagulandang Biaro", "Bolaang Mongondow Utara",
    "Bolaang Mongondow Timur", "Bolaang Mongondow Selatan", "Kota Manado", "Kota Bitung", "Kota Tomohon",
    "Kota Kotamobagu"
};

// 25 "Gorontalo"
constexpr const char* kRow_Gorontalo[] = {
    kNone, "Gorontalo", "Boalemo", "Bone Bolango", "Pohuwato", "Gorontalo Utara", "Kota Gorontalo"
};

// 26 "Sulawesi Tengah"
constexpr const char* kRow_Sulawesi_Tengah[] = {
    kNone, "Banggai", "Donggala", "Poso", "Toli-Toli", "Banggai Kepulauan", "Buol", "Morowali",
    "Parigi Moutong", "Tojo Una-Una", "Sigi", "Banggai Laut", "Morowali Utara", "Kota Palu"
};

// 27 "Sulawesi Barat"
constexpr const char* kRow_Sulawesi_Barat[] = {
    kNone, "Majene", "Mamuju", "Polewali Mandar", "Mamasa", "Mamuju Utara", "Mamuju Tengah"
};

// 28 "Sulawesi Selatan" ("KepulauanSelayar" without a space, as shipped)
constexpr const char* kRow_Sulawesi_Selatan[] = {
    kNone, "Bantaeng", "Barru", "Bone", "Bulukumba", "Enrekang", "Gowa", "Jeneponto", "Luwu", "Maros",
    "Pangkajene Kepulauan", "Pinrang", "KepulauanSelayar", "Sinjai", "Sidenreng Rappang", "Soppeng", "Takalar",
    "Tana Toraja", "Wajo", "Luwu Utara", "Luwu Timur", "Toraja Utara", "Kota Makassar", "Kota Pare-Pare"
};

// 29 "Sulawesi Tenggara"
constexpr const char* kRow_Sulawesi_Tenggara[] = {
    kNone, "Bombana", "Buton", "Kolaka", "Konawe", "Muna", "Wakatobi", "Kolaka Utara", "Konawe Selatan",
    "Konawe Utara", "Buton Utara", "Kolaka Timur", "Konawe Kepulauan", "Kota Kendari", "Kota Bau-Bau"
};

// 30 "Maluku"
constexpr const char* kRow_Maluku[] = {
    kNone, "Maluku Tengah", "Maluku Tenggara", "Buru", "Maluku Tenggara Barat", "Seram Bagian Barat",
    "Seram Bagian Timur", "Kepulauan Aru", "Maluku Barat Daya", "Buru Selatan", "Kota Ambon", "Kota Tual"
};

// 31 "Maluku Utara"
constexpr const char* kRow_Maluku_Utara[] = {
    kNone, "Halmahera Barat", "Halmahera Tengah", "Halmahera Selatan", "Halmahera Timur", "Halmahera Utara",
    "Kepulauan Sula", "Pulau Morotai", "Pulau Taliabu", "Kota Ternate", "Kota Tidore"
};

// 32 "Papua Barat"
constexpr const char* kRow_Papua_Barat[] = {
    kNone, "Fak-Fak", "Manokwari", "Sorong", "Teluk Wondama", "Kaimana", "Raja Ampat", "Sorong Selatan",
    "Teluk Bintuni", "Tambrauw", "Maybrat", "Manokwari Selatan", "Pegunungan Arfak", "Kota Sorong"
};

// 33 "Papua"
constexpr const char* kRow_Papua[] = {
    kNone, "Biak Numfor", "Jayapura", "Jayawijaya", "Merauke", "Nabire", "Kepulauan Yapen", "Mimika", "Paniai",
    "Puncak Jaya", "Asmat", "Boven Digoel", "Keerom", "Sarmi", "Mappi", "Pegunungan Bintang", "Tolikara",
    "Waropen", "Yahukimo", "Supiori", "Mamberamo Raya", "Mamberamo Tengah", "Yalimo", "Lanny Jaya", "Nduga",
    "Puncak", "Dogiyai", "Intan Jaya", "Deiyai", "Kota Jayapura"
};

// 34 "Pilih lokasi 1": the "no province yet" row
constexpr const char* kRow_Not_Chosen[] = {
    kNone
};

// clang-format on

struct Province_Row {
  // Build_Area_1 copies this text to the same index of s_AREA_1, so the order of kProvinces is the
  // numbering of the provinces.
  const char* name;
  // Points at one of the static lists and owns nothing. The list's length is lost in the pointer,
  // which is why count is carried beside it.
  const char* const* entries;
  int count;  // entries of the row, index 0 included
};

// Taking the list by reference to array means a plain pointer or nullptr does not compile. The
// table builders go by count, so it must equal the length of the list.
template <std::size_t N>
constexpr Province_Row Row(const char* name, const char* const (&entries)[N], int count) {
  return Province_Row{name, entries, count};
}

// Row r is province r, so moving a row changes what an index such as the initial m_Area1 of 34
// refers to. To add a regency, extend its list, raise the count here and raise the number in the
// assert below. A count too small would cut the end of the list; one too large would read past the
// list during constant evaluation, which stops the build. A row left out would be zero-initialised
// with count 0, which Rows_Fit rejects, so there are exactly 35 rows.
constexpr Province_Row kProvinces[AREA_2_ROWS] = {
    Row("Aceh", kRow_Aceh, 24),
    Row("Sumatera Utara", kRow_Sumatera_Utara, 34),
    Row("Sumatera Barat", kRow_Sumatera_Barat, 20),
    Row("Jambi", kRow_Jambi, 12),
    Row("Riau", kRow_Riau, 13),
    Row("Kepulauan Riau", kRow_Kepulauan_Riau, 8),
    Row("Bengkulu", kRow_Bengkulu, 11),
    Row("Sumatera Selatan", kRow_Sumatera_Selatan, 18),
    Row("Bangka Belitung", kRow_Bangka_Belitung, 8),
    Row("Lampung", kRow_Lampung, 16),
    Row("Banten", kRow_Banten, 9),
    Row("DKI Jakarta", kRow_DKI_Jakarta, 8),
    Row("Jawa Barat", kRow_Jawa_Barat, 28),
    Row("Jawa Tengah", kRow_Jawa_Tengah, 36),
    Row("DI Yogyakarta", kRow_DI_Yogyakarta, 6),
    Row("Jawa Timur", kRow_Jawa_Timur, 39),
    Row("Bali", kRow_Bali, 10),
    Row("Nusa Tenggara Barat", kRow_Nusa_Tenggara_Barat, 11),
    Row("Nusa Tenggara Timur", kRow_Nusa_Tenggara_Timur, 23),
    Row("Kalimantan Barat", kRow_Kalimantan_Barat, 15),
    Row("Kalimantan Tengah", kRow_Kalimantan_Tengah, 15),
    Row("Kalimantan Selatan", kRow_Kalimantan_Selatan, 14),
    Row("Kalimantan Timur", kRow_Kalimantan_Timur, 11),
    Row("Kalimantan Utara", kRow_Kalimantan_Utara, 6),
    Row("Sulawesi Utara", kRow_Sulawesi_Utara, 16),
    Row("Gorontalo", kRow_Gorontalo, 7),
    Row("Sulawesi Tengah", kRow_Sulawesi_Tengah, 14),
    Row("Sulawesi Barat", kRow_Sulawesi_Barat, 7),
    Row("Sulawesi Selatan", kRow_Sulawesi_Selatan, 24),
    Row("Sulawesi Tenggara", kRow_Sulawesi_Tenggara, 15),
    Row("Maluku", kRow_Maluku, 12),
    Row("Maluku Utara", kRow_Maluku_Utara, 11),
    Row("Papua Barat", kRow_Papua_Barat, 14),
    Row("Papua", kRow_Papua, 30),
    Row("Pilih lokasi 1", kRow_Not_Chosen, 1),
};

// The stated counts match the lists.
static_assert(std::size(kRow_Aceh) == 24);
// Indexes run from 0 to 33, with the "Kota" entries from 26 on.
static_assert(std::size(kRow_Sumatera_Utara) == 34);
// "Kabupaten Solok" (7) and "Kota Solok" (16) are separate entries, told apart by their prefixes.
static_assert(std::size(kRow_Sumatera_Barat) == 20);
static_assert(std::size(kRow_Jambi) == 12);
static_assert(std::size(kRow_Riau) == 13);
// With 8 entries, the other 31 of the 39 cells in this row are padded with "".
static_assert(std::size(kRow_Kepulauan_Riau) == 8);
static_assert(std::size(kRow_Bengkulu) == 11);
static_assert(std::size(kRow_Sumatera_Selatan) == 18);
static_assert(std::size(kRow_Bangka_Belitung) == 8);
// The 16 includes both "Lampung Barat" entries, at 4 and 13. Dropping the second would shift
// "Lampung" from 14 to 13 and "Kota Metro" from 15 to 14.
static_assert(std::size(kRow_Lampung) == 16);
// "Tangerang" is 4, "Kota Tangerang" 5 and "Kota Tangerang Selatan" 8, so matching on part of a
// text would be ambiguous.
static_assert(std::size(kRow_Banten) == 9);
// The 8 includes the closing placeholder at index 7, so the real regencies are 1 to 6 and the last
// valid index is not one of them.
static_assert(std::size(kRow_DKI_Jakarta) == 8);
// Regencies take 1 to 18 and cities 19 to 27; "Bandung" (1) and "Kota Bandung" (19) are different
// choices.
static_assert(std::size(kRow_Jawa_Barat) == 28);
// The list is not sorted throughout: "Batang" is 29, after "Wonosobo" at 28, so a search has to be
// linear.
static_assert(std::size(kRow_Jawa_Tengah) == 36);
// "Yogyakarta" at index 5 has no "Kota" prefix here, unlike the cities of the other lists.
static_assert(std::size(kRow_DI_Yogyakarta) == 6);
// The longest list: it fills all 39 cells and has no padding. One more entry would fail Rows_Fit
// until AREA_2_SIZE is raised.
static_assert(std::size(kRow_Jawa_Timur) == 39);
static_assert(std::size(kRow_Bali) == 10);
// "Bima" (1) and "Kota Bima" (10) are both valid choices.
static_assert(std::size(kRow_Nusa_Tenggara_Barat) == 11);
static_assert(std::size(kRow_Nusa_Tenggara_Timur) == 23);
static_assert(std::size(kRow_Kalimantan_Barat) == 15);
static_assert(std::size(kRow_Kalimantan_Tengah) == 15);
// "Banjar Baru" (1) and "Kota Banjarbaru" (13) differ in spacing as well as prefix and count as
// two entries.
static_assert(std::size(kRow_Kalimantan_Selatan) == 14);
static_assert(std::size(kRow_Kalimantan_Timur) == 11);
static_assert(std::size(kRow_Kalimantan_Utara) == 6);
// Index 8, "Kepulauan Siau Tagulandang Biaro", is the longest text of the tables at 32 characters,
// a useful case when checking label widths.
static_assert(std::size(kRow_Sulawesi_Utara) == 16);
// Index 1 is "Gorontalo", the same text as the province, so the text alone does not tell the two
// levels apart.
static_assert(std::size(kRow_Gorontalo) == 7);
static_assert(std::size(kRow_Sulawesi_Tengah) == 14);
// This list has no "Kota" entry; its regencies are 1 to 6.
static_assert(std::size(kRow_Sulawesi_Barat) == 7);
// The entry written without a space is index 12, and a search for the spaced spelling does not
// find it.
static_assert(std::size(kRow_Sulawesi_Selatan) == 24);
static_assert(std::size(kRow_Sulawesi_Tenggara) == 15);
static_assert(std::size(kRow_Maluku) == 12);
static_assert(std::size(kRow_Maluku_Utara) == 11);
static_assert(std::size(kRow_Papua_Barat) == 14);
// "Jayapura" is 2 and "Kota Jayapura" closes the list at 29.
static_assert(std::size(kRow_Papua) == 30);
// The single entry leaves index 0 as the one valid regency index while no province is chosen, and
// meets the minimum of 1 in Rows_Fit.
static_assert(std::size(kRow_Not_Chosen) == 1);

// Takes the names of the 35 rows in order and fills whatever slots remain with "", so no slot is a
// null pointer.
constexpr std::array<const char*, AREA_1_SIZE> Build_Area_1() {
  std::array<const char*, AREA_1_SIZE> t{};
  // The row test guards the access: kProvinces is not read for a slot past its last row.
  for (int i = 0; i < AREA_1_SIZE; ++i) t[i] = i < AREA_2_ROWS ? kProvinces[i].name : "";
  return t;
}

// Expands lists of different lengths into one rectangle, so that a lookup needs two indexes and no
// pointer to a list. Row 14 has count 6: cells 0 to 5 get its texts and cells 6 to 38 get "".
constexpr std::array<std::array<const char*, AREA_2_SIZE>, AREA_2_ROWS> Build_Area_2() {
  std::array<std::array<const char*, AREA_2_SIZE>, AREA_2_ROWS> t{};
  for (int r = 0; r < AREA_2_ROWS; ++r) {
    // entries[i] is evaluated just when i is below the count. Reading past a list here would not
    // be a constant expression, and the tables below would fail to compile.
    for (int i = 0; i < AREA_2_SIZE; ++i) t[r][i] = i < kProvinces[r].count ? kProvinces[r].entries[i] : "";
  }
  return t;
}

// Keeps the true lengths, which the padded rows no longer show directly. They include the
// placeholder at index 0, so row 14 gives 6 for five regencies.
constexpr std::array<int, AREA_2_ROWS> Build_Area_2_Max() {
  std::array<int, AREA_2_ROWS> t{};
  for (int r = 0; r < AREA_2_ROWS; ++r) t[r] = kProvinces[r].count;
  return t;
}

// The lower bound catches a row missing from kProvinces, whose count would be 0. The upper bound
// catches a list that Build_Area_2 would otherwise cut at the row's width.
constexpr bool Rows_Fit() {
  for (const Province_Row& row : kProvinces) {
    if (row.count < 1 || row.count > AREA_2_SIZE) return false;
  }
  return true;
}
static_assert(Rows_Fit(), "every regency list fits a row of the table");

}  // namespace

// constinit makes the build fail unless the table is computed at compile time. It is therefore
// ready before any dynamic initialiser runs, and being const it can be read from several threads
// without a lock.
constinit const std::array<const char*, AREA_1_SIZE> s_AREA_1 = Build_Area_1();
constinit const std::array<std::array<const char*, AREA_2_SIZE>, AREA_2_ROWS> s_AREA_2 = Build_Area_2();
// The 35 includes the "Pilih lokasi 1" row at index 34; the real provinces are 0 to 33.
constinit const int s_AREA_1_Max = AREA_2_ROWS;
constinit const std::array<int, AREA_2_ROWS> s_AREA_2_Max = Build_Area_2_Max();

// Returns a string literal that lives as long as the program, so the caller must not free it. 0
// gives "Aceh", 34 gives "Pilih lokasi 1" and -1 gives "".
const char* g_Get_Area_1(int area1) {
  if (area1 < 0 || area1 >= AREA_1_SIZE) return "";
  return s_AREA_1[area1];
}

// An empty result has two sources, a padded cell or an index outside the table, and the caller
// cannot tell them apart. (14, 5) gives "Yogyakarta", (14, 6) gives "" from the padding and (14,
// 39) gives "" from the range check.
const char* g_Get_Area_2(int area1, int area2) {
  // Both indexes are checked before the access because std::array's operator[] is not required to
  // check them. The limit is the table's width, not the row's own count, since the padding makes
  // the remaining cells readable.
  if (area1 < 0 || area1 >= AREA_2_ROWS || area2 < 0 || area2 >= AREA_2_SIZE) return "";
  return s_AREA_2[area1][area2];
}

// Valid regency indexes run from 0 to the result minus 1: province 11 gives 8, so 0 to 7. An
// unknown province gives 0, which no real row can return because Rows_Fit demands at least 1, and
// a loop over the result then does nothing.
int g_Get_Area_2_Count(int area1) {
  if (area1 < 0 || area1 >= AREA_2_ROWS) return 0;
  return s_AREA_2_Max[area1];
}
