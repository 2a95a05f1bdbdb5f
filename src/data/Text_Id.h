// Text_Id: the names of the g_TEXT slots the screens show, one table for the
// whole client.
//
//   Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::No_Heart_Go_Shop), kAlarmFontSize);
//   m_pLabel->setString(g_TEXT.Get_Text(Text_Id::Category_First + category));
//
// Each name says what its built-in text says (GAME_TEXT_Defaults.cpp; the
// comment quotes it). The values are plain slot numbers, so they go wherever
// GAME_TEXT::Get_Text(int) or a table of text numbers takes one, and a block
// of texts in a fixed order is reached as its first entry plus an offset.
// Several slots repeat another slot's text; their names say which screen or
// case shows them.
//
// scripts/dev/text-ids.py reads this table to replace text numbers in the
// sources, so keep one entry per line as `inline constexpr int Name = slot;`,
// and one name per slot.
#pragma once

namespace Text_Id {

// ---- connection and server ----
inline constexpr int Cannot_Connect_Server = 1;         // "Tidak bisa koneksi dengan server."
inline constexpr int Slow_Connection_Back_To_Main = 2;  // "Koneksi lambat.\n Kembali ke main menu."
inline constexpr int Disconnected_From_Server = 3;      // "Putus koneksi dengan server."
inline constexpr int Version_Differs = 4;               // "Versi update beda"
inline constexpr int Packet_Error = 5;                  // "Informasi packet error"
inline constexpr int Double_Login = 6;                  // "Double login"
inline constexpr int Server_Full = 12;                  // "Server penuh"
inline constexpr int Server_Maintenance = 67;           // "Sedang pemeliharaan server\nInformasi lihat di ..."
inline constexpr int Id_Logged_In_Elsewhere = 370;      // "ID sudah login\nIngin logout ID lalu login?"
inline constexpr int Disconnected_Login_Again = 373;    // "Koneksi terputus\nIngin login lagi?"
inline constexpr int New_Update = 382;                  // "[Update Baru]\nSilakan update game"
inline constexpr int Banned_User_Popup = 432;           // the popup text for a banned user (a Korean note)

// ---- patch download ----
inline constexpr int Update_Files_Current = 8;   // "File update terbaru"
inline constexpr int Downloading_Update = 9;     // "Sedang download update file."
inline constexpr int Download_No_Internet = 10;  // "Sedang download update\nTidak bisa koneksi internet"
inline constexpr int No_Internet = 11;           // "Tidak bisa koneksi internet"

// ---- title, shop and quitting ----
inline constexpr int Not_Enough_Gem_Go_Shop = 14;    // "Gem kurang\nIngin pindah ke Shop?"
inline constexpr int Shop_Updating = 15;             // "Sedang perbarui Shop\nSilakan kembali sebentar lagi"
inline constexpr int Agree_To_Terms_First = 16;      // "Silakan menyetujui Ketentuan game terlebih dahulu."
inline constexpr int Not_Enough_Heart_Go_Shop = 17;  // "Heart kurang\nIngin pindah ke Shop?"
inline constexpr int Quit_Game_Ask = 18;             // "Ingin keluar dari game?"

// ---- account screens ----
inline constexpr int Password_Rule = 20;            // "Kata sandi terdiri dari\n6~12 huruf atau angka"
inline constexpr int Email_Address = 21;            // "Alamat email"
inline constexpr int Password = 22;                 // "Kata sandi"
inline constexpr int Confirm_Password = 23;         // "Konfirmasi kata sandi"
inline constexpr int Email_Invalid = 24;            // "Email salah, masukan email yang benar."
inline constexpr int Please_Enter_Password = 28;    // "Silakan masukkan kata sandi"
inline constexpr int Password_Wrong = 29;           // "Kata sandi salah"
inline constexpr int Email_Taken = 30;              // "Email sudah dipakai."
inline constexpr int Email_Or_Password_Wrong = 32;  // "Email atau kata sandi salah"
// 33 and 34 say the same ("Tidak bisa digunakan\n(Kata sandi harus terdiri
// dari\n6~12 huruf atau angka)"): 33 for a password too short, 34 for one
// too long or with letters of another script.
inline constexpr int Password_Unusable_Too_Short = 33;
inline constexpr int Password_Unusable_Too_Long = 34;
inline constexpr int No_Special_Characters = 35;  // "Tidak bisa menggunakan spesial karakter. (!@#)"
inline constexpr int Remember_Email_Note = 39;    // "(Harap ingat email\nJika lupa email, kata sandi ..."
inline constexpr int Find_Password_Intro = 394;   // "Masukkan alamat email kamu, kata sandi akan ..."
inline constexpr int Forgot_Email_Help = 395;     // "Jika lupa email, tap tombol Cari di bawah ini"
inline constexpr int Password_Sent = 396;         // "Kata sandi sudah dikirimkan ke email di atas."
inline constexpr int Find_Email_Intro = 397;      // "Silakan masukkan ID kamu, kami akan cari alamat ..."
inline constexpr int Your_Email_Is = 398;         // "Ini email yang kamu gunakan :"
inline constexpr int Email_Not_Found = 420;       // "Email tidak ditemukan"
inline constexpr int Social_Login_Account = 424;  // "ID kamu login dengan Facebook/Google play\n..."

// ---- character creation ----
inline constexpr int Enter_Id = 25;                 // "Masukkan ID"
inline constexpr int Please_Enter_Id = 27;          // "Silakan masukkan ID"
inline constexpr int Id_Too_Short = 37;             // "ID terlalu pendek"
inline constexpr int Id_Too_Long = 38;              // "ID terlalu panjang"
inline constexpr int Banned_Word_In = 47;           // "Ada kata yang tidak bisa digunakan\n%s"
inline constexpr int Account_Created_Welcome = 49;  // "Selamat! Kamu sudah terdaftar di [Triviora]\n..."
inline constexpr int Female = 60;                   // "Perempuan"
inline constexpr int Male = 61;                     // "Laki-laki"
inline constexpr int Id_Taken = 65;                 // "ID sudah dipakai"
inline constexpr int Choose_Age = 376;              // "Pilih usia"
inline constexpr int Please_Choose_Age = 377;       // "Silakan pilih usia"
inline constexpr int Please_Choose_Area_1 = 378;    // "Silakan pilih lokasi 1"
inline constexpr int Please_Choose_Area_2 = 379;    // "Silakan pilih lokasi 2"
inline constexpr int Please_Choose_Gender = 383;    // "Silakan pilih jenis kelamin"

// ---- quiz categories ----
// The six categories in category order from 50 ("Sejarah") to 55
// ("Sosial/Politik").
inline constexpr int Category_First = 50;
inline constexpr int All_Categories = 56;       // "Semua kategori"
inline constexpr int Category_Bonus_Gold = 59;  // "Jika menjawab benar di kategori [%s], dapat +%d gold"

// ---- lobby ----
inline constexpr int OX_Room_Full = 71;             // "Tidak bisa masuk room Benar Salah\n(Sudah penuh)"
inline constexpr int Items_Earn_More_Gold = 73;     // "Jika menggunakan item, akan mendapatkan lebih ..."
inline constexpr int Friend_List_Max = 74;          // "Friend list maksimum sampai %d"
inline constexpr int Item_Buy_Previous_First = 70;  // "Tidak bisa beli item ini\nSilakan beli item sebelumnya"
inline constexpr int Not_Enough_Gold_Go_Shop = 13;  // "Gold kurang\nIngin pindah ke Shop?"
inline constexpr int Item_Buy_With_Gem_Ask = 358;   // "Ingin beli dengan Gem?"
inline constexpr int Item_Buy_With_Gold_Ask = 359;  // "Ingin beli dengan Gold?"
inline constexpr int Room_Count = 388;              // "Room : %d"
inline constexpr int Team_Play_Request_Sent = 361;  // "Sudah kirim permintaan main Team Play"
inline constexpr int Team_Play_Request_From = 362;  // "[%s] minta main Team Play\nIngin main bersama?"
inline constexpr int Other_Busy = 363;              // "Sekarang dia lagi sibuk\nTunggu sebentar lalu coba ..."
inline constexpr int Not_Enough_Heart_Buy = 364;    // "Kamu kekurangan Heart\nSilakan beli Heart"
inline constexpr int Other_Not_Enough_Heart = 365;  // "Dia kekurangan Heart\nKirim hadiah Heart"
inline constexpr int OX_Play_Invite_From = 419;     // "[%s] ajak kamu main Benar Salah\nApa kamu mau main?"

// ---- friends ----
inline constexpr int User_Already_Registered = 40;       // "User sudah terdaftar"
inline constexpr int Friend_List_Full = 41;              // "Friend list sudah penuh"
inline constexpr int Other_Friend_List_Full = 42;        // "Tidak bisa terima teman baru\nFriend list teman ..."
inline constexpr int Already_In_Friend_List = 48;        // "Teman sudah ada di friend list"
inline constexpr int Enter_New_Text = 75;                // "Masukkan text baru"
inline constexpr int No_Friends = 77;                    // "Tidak ada teman"
inline constexpr int Message_Sent_To = 83;               // "Pesan sudah dikirim ke\n[%s]"
inline constexpr int Heart_Sent_To = 84;                 // "Heart sudah dikirim ke\n[%s]"
inline constexpr int Friend_Request_Sent_To = 85;        // "Permintaan teman sudah dikirim ke\n[%s]"
inline constexpr int Now_Friends_With = 305;             // "Sudah jadi teman dengan\n[%s]\nSilakan cek di ..."
inline constexpr int Friend_Deleted = 360;               // "Sudah hapus [%s]\ndari friend list"
inline constexpr int Not_Enough_Gold_For_Request = 366;  // "Kamu kekurangan Gold\nTidak bisa kirim ..."
inline constexpr int Id_Not_Found = 399;                 // "ID tidak ditemukan"
inline constexpr int Find_Friend_By_Id = 429;            // "Cari teman dengan ID"
inline constexpr int Friend_Request_Sent = 431;          // "Permintaan teman sudah dikirim"

// ---- post ----
inline constexpr int No_Messages = 76;           // "Tidak ada pesan"
inline constexpr int Read_Message_Deleted = 78;  // "Setelah pesan dibaca akan dihapus otomatis"
inline constexpr int Messages_Kept_7_Days = 79;  // "Pesan akan disimpan maksimum 7 hari"
// 93 and 94 repeat 83 and 84; the post screen shows them.
inline constexpr int Post_Message_Sent_To = 93;  // "Pesan sudah dikirim ke\n[%s]"
inline constexpr int Post_Heart_Sent_To = 94;    // "Heart sudah dikirim ke\n[%s]"
inline constexpr int Nick_In_Brackets = 96;      // "[%s] "
inline constexpr int Send_N_Gem = 97;            // "kirim %d Gem"
inline constexpr int Send_N_Gold = 98;           // "kirim %d Gold"
inline constexpr int Send_N_Heart = 99;          // "kirim %d Heart"
inline constexpr int Sent_N_Gem = 300;           // "Sudah kirim %d Gem"
inline constexpr int Sent_N_Gold = 301;          // "Sudah kirim %d Gold"
inline constexpr int Sent_N_Heart = 302;         // "Sudah kirim %d Heart"
inline constexpr int Send_Friend_Request = 303;  // "kirim permintaan teman"
inline constexpr int Sent_A_Message = 304;       // "Sudah kirim pesan"
inline constexpr int Hi_Nick = 306;              // "Hai [%s]"
// The amount of an attachment by its kind: 307 "%d Gem", 308 "%d Gold",
// 309 "%d buah" (hearts).
inline constexpr int Gem_Amount_First = 307;
inline constexpr int Enter_Text = 310;  // "Masukkan text"
inline constexpr int Text_As_Is = 353;  // "%s"

// ---- profile ----
inline constexpr int N_Wins = 312;                   // "%d X menang"
inline constexpr int Shop_To_Send_Gem_To = 313;      // "Pidah ke Shop untuk kirim Gem ke\n[%s]"
inline constexpr int Item_Level = 380;               // "(Item Lv. %d)"
inline constexpr int Item_Level_Raises_Bonus = 381;  // "Jika item level naik\nbonus akan bertambah"

// ---- OX room list ----
inline constexpr int OX_Room_Row_Title = 314;    // "%d. Benar Salah"
inline constexpr int OX_Room_Row_Players = 315;  // "(%d/%d)"
inline constexpr int Item_Pet_Bonus_Hint = 374;  // "Bisa dapat bonus di dalam game\njika pakai Item dan Pet"
inline constexpr int Reach_Grand_Master = 393;   // "Raih level tertinggi [Grand Master]~!!"
inline constexpr int No_Room_Create_One = 417;   // "Tidak ada Room. Silakan buat Room"
// ---- shop ----
inline constexpr int Purchase_Done = 66;            // "Pembelian sudah selesai"
inline constexpr int Idr_Price = 68;                // "IDR %.0f"
inline constexpr int Nick_Waits_For_Present = 340;  // "[%s]\nmenunggu hadiah\ndari kamu!!"
inline constexpr int Gem_Present_Sent = 345;        // "Sudah kirim hadiah Gem"
inline constexpr int Only_Gem_Presents = 349;       // "Hanya bisa kirim hadiah Gem"
inline constexpr int Buy_Gold_Ask = 352;            // "Ingin beli Gold?"
inline constexpr int Buy_Heart_Ask = 371;           // "Ingin beli Heart?"

// ---- OX room ----
inline constexpr int No_Category = 0;                     // "N": a question of a category the room has no name for
inline constexpr int OX_Greeting = 316;                   // "Selamat bermain! [%s]\n(Tap pada ID teman\nuntuk ..."
inline constexpr int OX_Next_Grade = 317;                 // "Level selanjutnya  \n %s "
inline constexpr int OX_Go_On_After = 319;                // "Pertanyaan ke %d, apakah kamu mau lanjut?"
inline constexpr int OX_Stop_Keeps_Gold = 321;            // "Jika kamu berhenti main, kamu akan\nmenerima Gold ..."
inline constexpr int OX_Gold_Range = 323;                 // "%d ~ %d Gold"
inline constexpr int OX_Start_Over = 324;                 // "Mulai dari awal!!"
inline constexpr int OX_Continue_Keeps_Step = 325;        // "Jika tekan tombol lanjut,\ntidak perlu mengulang ..."
inline constexpr int OX_Not_Enough_Gem = 344;             // "Kamu kekurangan Gem\nTidak bisa lanjut"
inline constexpr int Not_Enough_Heart_For_Message = 355;  // "Kamu kekurangan Heart\nSilakan beli Heart dulu"
inline constexpr int OX_Host_Invite_Hint = 415;           // "Silakan undang teman atau user lain"
inline constexpr int OX_No_User_Online = 416;             // "Tidak ada user yang online"
inline constexpr int OX_Invite_Sent = 418;                // "Sudah kirim permintaan main Benar Salah"
inline constexpr int OX_Host_Profile_Hint = 421;          // "Jika tap nama user lain\nbisa lihat profilnya"
inline constexpr int OX_Host_Friend_Hint = 422;           // "Permintaan teman bisa dari profil user "
inline constexpr int OX_Host_Grand_Master_Hint = 423;     // "Level Grand Master bisa dicapai \n dengan menjawab ..."
// ---- settings ----
inline constexpr int Report_Admin_Hint = 414;  // "Tap tombol 'Lapor Admin' untuk lapor user yang kasa, ..."

// ---- attendance, review and coupons ----
inline constexpr int Event_Reward_Title = 80;      // "Hadiah event"
inline constexpr int Tap_For_Next_Page = 82;       // "Tap untuk halaman selanjutnya"
inline constexpr int Review_Rewarded_N_Gem = 87;   // "Kamu mendapatkan %d Gem\nkarena kamu sudah tulis review"
inline constexpr int Coupon_Reward_Log = 88;       // "Kupon hadiah : %d Gem, %d Gold"
inline constexpr int Coupon_Got_N_Gem = 89;        // "Kamu dapat %d Gem"
inline constexpr int Coupon_Got_N_Gold = 90;       // "Kamu dapat %d Gold"
inline constexpr int Coupon_Already_Used = 91;     // "Kupon sudah terpakai"
inline constexpr int Coupon_Code_Wrong = 92;       // "Kode kupon salah.\nSilakan masukkan yang benar."
inline constexpr int Review_Offer_N_Gem = 338;     // "Kamu bisa mendapatkan %d Gem\nJika kamu tulis review"
inline constexpr int Coupon_Enter_8_Digits = 339;  // "Masukkan 8 digit kode voucher"
inline constexpr int Attendance_Got_N_Gem = 341;   // "Dapat %d Gem"
inline constexpr int Attendance_Every_Day = 342;   // "Kamu bisa dapat\n%d Gem setiap hari"

// ---- multiple-choice rooms ----
inline constexpr int Quiz_Room_Title = 326;         // "Pilihan Ganda"
inline constexpr int Quiz_Question_Title = 330;     // "[%s]Quiz. %d"
inline constexpr int Quiz_Entered = 333;            // "Masuk"
inline constexpr int Quiz_Host_Waiting = 335;       // "Sedang menunggu user yang lain\nSabar ya~"
inline constexpr int Quiz_Host_Auto_Start = 336;    // "Team Play mulai otomatis\nJika sudah ada 4 user"
inline constexpr int Quiz_Team_Play_Start = 337;    // "Mulai Team Play!"
inline constexpr int Quiz_Host_Ties_Win = 346;      // "Jika ada beberapa user dengan nilai tertinggi\nsemuanya menang."
inline constexpr int Quiz_Home_Key_Warning = 347;   // "Hati hati! Jangan tekan tombol Home\nkarena kamu bisa ..."
inline constexpr int Quiz_Host_Profile_Hint = 356;  // "Jika tap user lain\nbisa lihat profilnya"
inline constexpr int Quiz_Item_Level_Hint = 385;    // "Jika naik [item level]\nbonus juga akan bertambah"
inline constexpr int Quiz_Seat_Name = 387;          // "[LV.%d]%s"
inline constexpr int Single_Host_Waiting = 425;     // "Sedang menunggu user yang lain\nSabar ya~"
inline constexpr int Single_Host_Starts = 426;      // "SIngle play hanya bisa dimulai oleh host"
inline constexpr int Single_Host_Player_Count = 427;  // "Jika sudah ada 2 / 3 / 4 user \n bisa mulai main"
inline constexpr int Single_Host_Ties_Win = 428;  // "Jika ada beberapa user dengan nilai tertinggi \n semuanya menang."

}  // namespace Text_Id
