// The local server's HTTP content over real loopback HTTP: every path and
// its format read the way the client reads it, the patch list versions,
// requests for files outside the list, the push reports, the profile
// pictures, the pages and the server's start and stop.
#include "Http_Content.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/Data_Dir.h"
#include "support/Temp_Dir.h"

namespace {

// ---- the client's readers, as the client's screens read these files ----

// Lines as the client's line reader sees them: split at LF, each keeping
// what precedes the LF (a CR stays part of the line, as with fgets).
std::vector<std::string> raw_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t lf = text.find('\n', pos);
    // Without a final LF the last index of the text stands in for it, so the rest is taken whole.
    // For "a\nbc" the second round starts at 2, sets lf to 3 and yields "bc". Each line thus holds
    // at least one byte, and an empty text gives no lines.
    if (lf == std::string::npos) lf = text.size() - 1;
    lines.push_back(text.substr(pos, lf - pos + 1));
    pos = lf + 1;
  }
  return lines;
}

// Splits at TABs; the last field keeps its CR LF. A TAB at the very end adds no empty field, but
// any line from raw_lines gives at least one field, so the readers below can use index 0 without a
// check.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) out.push_back(field);
  return out;
}

std::string strip_line_end(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

struct Notice_File {
  std::string flag, server_check, agreement, fan_page, notice, review, store;
  // Stays at -1 until the count line has been read, which keeps "not read" apart from a count of
  // 0.
  int address_count = -1;
  std::map<int, std::pair<std::string, int>> addresses;
};

// Quiz.txt: links are the first field of their line and used as they stand
// (only the flag and the server-check link lose their CR LF).
bool read_notice_file(const std::string& text, Notice_File& out) {
  const auto lines = raw_lines(text);
  if (lines.size() < 14) return false;
  for (const auto& line : lines) {
    if (line.size() > 1023) return false;
  }
  const auto flag_line = fields(lines[1]);
  if (flag_line.size() < 2) return false;
  out.flag = strip_line_end(flag_line[0]);
  out.server_check = strip_line_end(flag_line[1]);
  out.agreement = fields(lines[3])[0];
  out.fan_page = fields(lines[5])[0];
  out.notice = fields(lines[7])[0];
  out.review = fields(lines[9])[0];
  out.store = fields(lines[11])[0];
  out.address_count = std::atoi(fields(lines[13])[0].c_str());
  for (size_t i = 14; i < lines.size(); ++i) {
    const auto f = fields(lines[i]);
    if (f.size() < 3) return false;
    out.addresses[std::atoi(f[0].c_str())] = {f[1], std::atoi(f[2].c_str())};
  }
  return true;
}

struct Patch_Line {
  std::string name;
  long version = 0;
  long size = 0;
};
struct Patch_List {
  long version = 0;
  std::vector<Patch_Line> files;
};

bool read_patch_list(const std::string& text, Patch_List& out) {
  const auto lines = raw_lines(text);
  if (lines.size() < 2) return false;
  out.version = std::atol(lines[0].c_str());
  const int count = std::atoi(fields(lines[1])[0].c_str());
  // The count must match the rows exactly: 3 files need 5 lines, so both a missing row and a stray
  // extra line are refused. A negative count is ruled out before the cast to the unsigned type.
  if (count < 0 || static_cast<size_t>(count) + 2 != lines.size()) return false;
  for (int i = 0; i < count; ++i) {
    const auto f = fields(lines[2 + i]);
    // Each row has five fields, of which the last two must be "0". The fifth still carries the
    // line end, so that is stripped before the comparison.
    if (f.size() != 5 || strip_line_end(f[4]) != "0" || f[3] != "0") return false;
    out.files.push_back({f[0], std::atol(f[1].c_str()), std::atol(f[2].c_str())});
  }
  return true;
}

// The result points into the given list, so that list has to outlive it. nullptr means that the
// name is not listed.
const Patch_Line* find_file(const Patch_List& list, const std::string& name) {
  for (const auto& f : list.files)
    if (f.name == name) return &f;
  return nullptr;
}

struct Channel_Row {
  int number = 0;
  std::string name, address;
  int port = 0, open = 0, users = 0, capacity = 0;
};

// Rows are appended and the vector is not cleared, so a test that reads the list again must empty
// it first. On false the vector may already hold the rows before the bad one.
bool read_channel_list(const std::string& text, std::vector<Channel_Row>& rows) {
  const auto lines = raw_lines(text);
  if (lines.size() < 2) return false;
  const int count = std::atoi(fields(lines[1])[0].c_str());
  if (static_cast<size_t>(count) + 2 != lines.size()) return false;
  for (size_t i = 2; i < lines.size(); ++i) {
    const auto f = fields(lines[i]);
    if (f.size() != 7) return false;
    rows.push_back({std::atoi(f[0].c_str()), f[1], f[2], std::atoi(f[3].c_str()), std::atoi(f[4].c_str()),
                    std::atoi(f[5].c_str()), std::atoi(f[6].c_str())});
  }
  return true;
}

// The channel button's state text the client shows.
std::string channel_state(const Channel_Row& row) {
  // A closed channel is decided before the load, so its user count and capacity play no part.
  if (row.open == 0) return "Stop";
  // 80 users of 100 give 0.8 and "Ramai", 80 of 101 give about 0.792 and "Lancar", and 80 of 80
  // give 1.0 and "Penuh". The fuller state has to be tested first, since it passes the lower limit
  // as well.
  const float ratio = static_cast<float>(row.users) / static_cast<float>(row.capacity);
  if (ratio >= 1.0f) return "Penuh";
  if (ratio >= 0.8f) return "Ramai";
  return "Lancar";
}

// ---- fixture ----

struct Recorded_Reports {
  // Guards the list, because the server calls the sink from its own threads while the test thread
  // takes the reports.
  std::mutex mutex;
  std::vector<Http_Report> reports;

  std::function<void(const Http_Report&)> Sink() {
    // The returned function holds a pointer to this object, which must therefore outlive the
    // server that calls it.
    return [this](const Http_Report& r) {
      std::lock_guard<std::mutex> lock(mutex);
      reports.push_back(r);
    };
  }
  std::vector<Http_Report> Take() {
    std::lock_guard<std::mutex> lock(mutex);
    // Hands over the list and leaves an empty one behind, so each call returns just the reports
    // made since the one before.
    return std::exchange(reports, {});
  }
};

// A server on its own patch and profile directories (the templates are the
// real ones), with a client for it.
class HttpContentTest : public ::testing::Test {
 protected:
  // Only fills in the configuration and creates the directories; no server runs yet. A test can
  // still change config or add files and then call Start. content_dir keeps its default, which is
  // where the real templates are.
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    config.patch_dir = dir.file("patch");
    config.profile_dir = dir.file("profile");
    config.game_host = "127.0.0.1";
    // A number the tests look for in the answers; they do not connect to it.
    config.game_port = 40123;
    std::filesystem::create_directories(config.patch_dir);
    std::filesystem::create_directories(config.profile_dir);
  }

  void Start() {
    // The second function reads the atomic at the time of the call, so a test can change the
    // number of players while the server runs.
    server = std::make_unique<Http_Content_Server>(config, reports.Sink(), [this] { return online.load(); });
    ASSERT_TRUE(server->start("127.0.0.1", 0));
    ASSERT_GT(server->port(), 0);
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    client->set_url_encode(false);  // paths go out exactly as written
    client->set_connection_timeout(5);
    client->set_read_timeout(10);
  }

  // Body of a 200 answer; fails the test otherwise.
  std::string Get_Ok(const std::string& path) {
    auto res = client->Get(path);
    if (!res) {
      ADD_FAILURE() << path << ": no answer";
      return {};
    }
    // Not fatal: the body is returned even with another status, so the caller's own checks still
    // run and show what came back.
    EXPECT_EQ(res->status, 200) << path;
    return res->body;
  }
  // -1 stands for no answer at all, so a comparison with 404 also fails when the connection
  // breaks.
  int Status(const std::string& path) {
    auto res = client->Get(path);
    return res ? res->status : -1;
  }
  // An unreadable list is recorded as a failure, but what was read of it is still returned. Tests
  // that index the files therefore assert their number first.
  Patch_List Get_Patch_List() {
    Patch_List list;
    EXPECT_TRUE(read_patch_list(Get_Ok("/Quiz/PatchList.txt"), list));
    return list;
  }
  void Write_Patch_File(const std::string& name, const std::string& bytes) { dir.write("patch/" + name, bytes); }
  // Creates an empty file and returns its full path, for a test that then changes the file itself.
  std::string Write_Patch_File_Path(const std::string& name) { return dir.write("patch/" + name, ""); }

  Temp_Dir dir;
  Http_Content_Config config;
  Recorded_Reports reports;
  std::atomic<int> online{0};
  // Members are destroyed in reverse order, so the server goes before online, reports and dir,
  // which its callbacks and configuration refer to. Keep it declared after them.
  std::unique_ptr<Http_Content_Server> server;
  std::unique_ptr<httplib::Client> client;
};

// ---- the notice file ----

TEST_F(HttpContentTest, NoticeFileReadsAsTheClientReadsIt) {
  Start();
  auto res = client->Get("/Quiz/Quiz.txt");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  EXPECT_GT(res->body.size(), 9u);  // the client's success rule
  Notice_File notice;
  ASSERT_TRUE(read_notice_file(res->body, notice)) << res->body;

  // The port is chosen by the system at start, so the expected links can only be built once the
  // server runs.
  const std::string base = "http://127.0.0.1:" + std::to_string(server->port());
  EXPECT_EQ(notice.flag, "NO");
  EXPECT_EQ(notice.agreement, base + "/member/agree.php");
  EXPECT_EQ(notice.server_check, base + "/notice/server_check.php");
  EXPECT_EQ(notice.notice, base + "/notice/notice.php");
  for (const std::string* link :
       {&notice.server_check, &notice.agreement, &notice.fan_page, &notice.notice, &notice.review, &notice.store}) {
    EXPECT_LE(link->size(), 127u) << *link;
    // The reader leaves the line end on the last field of a line. For all links but the server
    // check, which is stripped, finding no CR or LF therefore also proves that a TAB follows the
    // link.
    EXPECT_EQ(link->find_first_of("\r\n\t"), std::string::npos) << *link;
    EXPECT_TRUE(link->rfind("http://", 0) == 0 || link->rfind("https://", 0) == 0) << *link;
  }
  // Every line ends with CR LF.
  for (const auto& line : raw_lines(res->body)) EXPECT_EQ(line.substr(line.size() - 2), "\r\n") << line;

  // Entries 0-2 (login, main and quiz connections) all reach the game port.
  EXPECT_EQ(notice.address_count, 3);
  // Rows with a repeated number would collapse in the map, so a size of 3 together with the count
  // of 3 shows that they are distinct. It also keeps operator[] below from adding entries
  // unnoticed.
  ASSERT_EQ(notice.addresses.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(notice.addresses[i].first, "127.0.0.1") << i;
    EXPECT_EQ(notice.addresses[i].second, 40123) << i;
  }
}

TEST_F(HttpContentTest, NoticeLinksToThisServerAreServed) {
  Start();
  Notice_File notice;
  ASSERT_TRUE(read_notice_file(Get_Ok("/Quiz/Quiz.txt"), notice));
  const std::string base = "http://127.0.0.1:" + std::to_string(server->port());
  // Only the links that must point at this server are followed. The fan page, review and store
  // links may lead elsewhere and are not requested.
  for (const std::string& link : {notice.agreement, notice.server_check, notice.notice}) {
    // The prefix must be confirmed before it is cut off; what remains is the path to ask this same
    // server for.
    ASSERT_EQ(link.rfind(base, 0), 0u) << link;
    auto res = client->Get(link.substr(base.size()));
    ASSERT_TRUE(res) << link;
    EXPECT_EQ(res->status, 200) << link;
    EXPECT_NE(res->get_header_value("Content-Type").find("text/html"), std::string::npos) << link;
    EXPECT_NE(res->body.find("<html lang=\"id\">"), std::string::npos) << link;
    // Placeholders are filled in.
    EXPECT_EQ(res->body.find("${"), std::string::npos) << link;
  }
  EXPECT_NE(Get_Ok("/member/agree.php").find("Ketentuan Layanan"), std::string::npos);
}

TEST_F(HttpContentTest, MaintenanceFlagIsYesWhenConfigured) {
  // Start passes config to the server's constructor, so the change has to come before it.
  config.maintenance = true;
  Start();
  Notice_File notice;
  ASSERT_TRUE(read_notice_file(Get_Ok("/Quiz/Quiz.txt"), notice));
  EXPECT_EQ(notice.flag, "YES");
}

TEST_F(HttpContentTest, GameHostTheClientCannotStoreIsLogged) {
  // Host names, an IPv6 address and a dotted form with a stray letter each cause a log message,
  // yet the server still starts.
  for (const char* host : {"localhost", "game.example.com", "1234:5678::1", "127.000.000.001x"}) {
    SCOPED_TRACE(host);
    config.game_host = host;
    // Begins before the server is created so that no message is missed, and anew for each host so
    // that an earlier message cannot satisfy the check.
    Log_Capture log;
    Http_Content_Server s(config, nullptr, nullptr);
    ASSERT_TRUE(s.start("127.0.0.1", 0));
    EXPECT_TRUE(log.Mentions("is not an IPv4 address"));
  }
  // At 15 characters this is as long as a dotted IPv4 address gets, so it must pass without the
  // message.
  config.game_host = "192.168.100.200";
  Log_Capture log;
  Http_Content_Server s(config, nullptr, nullptr);
  ASSERT_TRUE(s.start("127.0.0.1", 0));
  EXPECT_FALSE(log.Mentions("is not an IPv4 address"));
}

TEST_F(HttpContentTest, BrokenTemplatesRefuseToStart) {
  struct Case {
    const char* name;
    const char* notice_template;  // nullptr: no file
  };
  const Case cases[] = {
      {"missing notice template", nullptr},
      {"unknown placeholder", "head\n${MAINTENANCE}\t${HTTP_BASE}/x\n${NO_SUCH_VALUE}\n"},
      {"unclosed placeholder", "head\n${MAINTENANCE\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Temp_Dir content;
    const std::filesystem::path real = config.content_dir;
    // The other pages are copied from the real templates, so the notice template is the only thing
    // that can stop the start.
    for (const char* page : {"agree.html", "notice.html", "server_check.html"}) {
      std::filesystem::create_directories(content.file("templates"));
      std::filesystem::copy_file(real / "templates" / page, content.file(std::string("templates/") + page));
    }
    if (c.notice_template) content.write("templates/Quiz.txt", c.notice_template);
    Http_Content_Config broken = config;
    broken.content_dir = content.path();
    Log_Capture log;
    Http_Content_Server s(broken, nullptr, nullptr);
    EXPECT_FALSE(s.start("127.0.0.1", 0));
    // A refused start must leave the port at 0, the same value as for a stopped server.
    EXPECT_EQ(s.port(), 0);
    EXPECT_TRUE(log.Mentions("notice template")) << c.name;
  }
}

// ---- the patch list ----

TEST_F(HttpContentTest, PatchListOffersEveryFileWithItsSizeAndServesItsBytes) {
  // The length is given because of the NUL inside: as a plain C string the content would end after
  // 5 bytes. Together with the high byte and the CR LF it shows that files are sent as binary,
  // without conversion.
  const std::string pack("\x01PACK\0\xff\r\n binary", 16);
  Write_Patch_File("Quiz.Pac", pack);
  Write_Patch_File("Banned_Word.txt", "Banned_Word\t1\r\n0\tjelek\r\n");
  Write_Patch_File("icon(64x64).png", "\x89PNG fake");
  Start();
  const Patch_List list = Get_Patch_List();
  ASSERT_EQ(list.files.size(), 3u);
  // chk.txt of a client that never patched has version 0: the list must differ.
  EXPECT_GT(list.version, 0);
  // Versions must stay below 2 to the power of 31, so that they fit a signed 32-bit number.
  EXPECT_LT(list.version, 2147483648L);
  for (const Patch_Line& f : list.files) {
    SCOPED_TRACE(f.name);
    EXPECT_GT(f.version, 0);
    EXPECT_LT(f.version, 2147483648L);
    auto res = client->Get("/Quiz/" + f.name);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(static_cast<long>(res->body.size()), f.size);  // the client's size check
    EXPECT_EQ(res->body, dir.read("patch/" + f.name));
  }
  EXPECT_EQ(client->Get("/Quiz/Quiz.Pac")->body, pack);
  EXPECT_EQ(client->Get("/Quiz/icon(64x64).png")->get_header_value("Content-Type"), "image/png");
}

TEST_F(HttpContentTest, ChangedFileGetsANewVersionAndTheOthersKeepTheirs) {
  Write_Patch_File("Quiz.Pac", "pack version one");
  Write_Patch_File("Banned_Word.txt", "Banned_Word\t1\r\n0\tjelek\r\n");
  Write_Patch_File("Text_Data.txt", "Text_Data\t1\r\n100\tHalo\r\n");
  Start();
  const Patch_List before = Get_Patch_List();
  ASSERT_EQ(before.files.size(), 3u);

  // Asking again, or rewriting a file with the same bytes, changes nothing.
  EXPECT_EQ(Get_Patch_List().version, before.version);
  // Rewriting normally gives the file a new modification time, so an unchanged version shows that
  // it follows the bytes and not the time.
  Write_Patch_File("Banned_Word.txt", "Banned_Word\t1\r\n0\tjelek\r\n");
  const Patch_List rewritten = Get_Patch_List();
  EXPECT_EQ(rewritten.version, before.version);

  // Same size, other bytes: only that file gets a new version.
  Write_Patch_File("Quiz.Pac", "pack version two");
  // Both pack texts are 16 bytes long, so neither the size nor the name can give the change away.
  const Patch_List after = Get_Patch_List();
  EXPECT_NE(after.version, before.version);
  ASSERT_EQ(after.files.size(), 3u);
  for (const Patch_Line& old_file : before.files) {
    const Patch_Line* now = find_file(after, old_file.name);
    ASSERT_NE(now, nullptr) << old_file.name;
    if (old_file.name == "Quiz.Pac") {
      EXPECT_NE(now->version, old_file.version);
      EXPECT_EQ(now->size, old_file.size);
    } else {
      EXPECT_EQ(now->version, old_file.version) << old_file.name;
    }
  }
  EXPECT_EQ(Get_Ok("/Quiz/Quiz.Pac"), "pack version two");
}

// A client's patch runs against the server: the list version decides
// whether to patch, each file's version whether to fetch it, and "chk.txt"
// (here: the applied list) remembers what was applied.
TEST_F(HttpContentTest, ClientPatchRunFetchesOnlyWhatChanged) {
  Write_Patch_File("Quiz.Pac", "pack one");
  Write_Patch_File("Banned_Word.txt", "Banned_Word\t0\r\n");
  Write_Patch_File("Text_Data.txt", "Text_Data\t0\r\n");
  Start();
  Patch_List applied;  // no chk.txt yet: version 0, no files
  std::map<std::string, std::string> device;
  auto patch_run = [&]() -> std::vector<std::string> {
    const Patch_List list = Get_Patch_List();
    std::vector<std::string> fetched;
    // An equal list version ends the run before any file is looked at, so every change to a file
    // must also change the list version.
    if (list.version == applied.version) return fetched;
    for (const Patch_Line& f : list.files) {
      const Patch_Line* old = find_file(applied, f.name);
      // A file missing from the applied list is fetched, and so is one whose version differs in
      // either direction; versions are compared for equality, not for being newer.
      if (old != nullptr && old->version == f.version) continue;
      auto res = client->Get("/Quiz/" + f.name);
      if (!res || res->status != 200 || static_cast<long>(res->body.size()) != f.size) {
        ADD_FAILURE() << f.name << ": download failed";
        // Leaves the applied list as it was, so a later run would still see the difference and try
        // again.
        return fetched;
      }
      device[f.name] = res->body;
      fetched.push_back(f.name);
    }
    // Recorded only once every changed file has arrived; doing it earlier would make the next run
    // skip files that had failed.
    applied = list;
    return fetched;
  };

  // The fetch order is the list order, so this also expects the server to list the names sorted.
  EXPECT_EQ(patch_run(), (std::vector<std::string>{"Banned_Word.txt", "Quiz.Pac", "Text_Data.txt"}));
  EXPECT_TRUE(patch_run().empty());
  Write_Patch_File("Quiz.Pac", "pack two, longer");
  EXPECT_EQ(patch_run(), std::vector<std::string>{"Quiz.Pac"});
  EXPECT_EQ(device["Quiz.Pac"], "pack two, longer");
  EXPECT_TRUE(patch_run().empty());
}

TEST_F(HttpContentTest, AddedAndRemovedFilesChangeTheList) {
  Write_Patch_File("Quiz.Pac", "pack");
  Start();
  const Patch_List one = Get_Patch_List();
  ASSERT_EQ(one.files.size(), 1u);

  Write_Patch_File("Text_Data.txt", "Text_Data\t0\r\n");
  const Patch_List two = Get_Patch_List();
  EXPECT_NE(two.version, one.version);
  ASSERT_NE(find_file(two, "Text_Data.txt"), nullptr);
  EXPECT_EQ(find_file(two, "Quiz.Pac")->version, find_file(one, "Quiz.Pac")->version);

  std::filesystem::remove(dir.file("patch/Text_Data.txt"));
  const Patch_List three = Get_Patch_List();
  // With the added file gone the version returns to its first value. It depends on the current
  // files and is not a counter.
  EXPECT_EQ(three.version, one.version);
  EXPECT_EQ(find_file(three, "Text_Data.txt"), nullptr);
  EXPECT_EQ(Status("/Quiz/Text_Data.txt"), 404);
}

TEST_F(HttpContentTest, EmptyOrMissingPatchDirectoryGivesAnEmptyList) {
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "empty");
    if (missing) {
      // The server of the first round is stopped before its directory is removed. Start then makes
      // a new one on a path that does not exist, which must still give a readable list.
      server.reset();
      std::filesystem::remove_all(config.patch_dir);
    }
    Start();
    const Patch_List list = Get_Patch_List();
    EXPECT_TRUE(list.files.empty());
    // An empty list also needs a version other than 0, the value of a client that has never
    // patched.
    EXPECT_GT(list.version, 0);
  }
}

// Only the listed plain names are ever answered: nothing a request names
// reaches a file outside the list.
TEST_F(HttpContentTest, FilesOutsideTheListAreNotFound) {
  Write_Patch_File("Quiz.Pac", "pack");
  dir.write("secret.txt", "outside the patch directory");
  dir.write("patch/sub/inner.txt", "in a sub-directory");
  dir.write("patch/.hidden", "hidden file");
  // The link has an ordinary name inside the patch directory but leads outside it, so a check of
  // the name alone would let it through.
  std::filesystem::create_symlink(dir.file("secret.txt"), dir.file("patch/link.txt"));
  Start();
  const Patch_List list = Get_Patch_List();
  ASSERT_EQ(list.files.size(), 1u);
  EXPECT_EQ(list.files[0].name, "Quiz.Pac");

  const std::string absolute = dir.file("secret.txt");
  // Covers parent segments in plain and percent-encoded form, sub-directories, hidden and linked
  // files, another letter case, a NUL byte, an extra slash, absolute paths and a backslash.
  // Several of them name something that does exist, so the 404 comes from the list and not from a
  // missing file.
  const char* const paths[] = {
      "/Quiz/../secret.txt",
      "/Quiz/%2e%2e/secret.txt",
      "/Quiz/%2E%2E%2Fsecret.txt",
      "/Quiz/..%2fsecret.txt",
      "/Quiz/sub/inner.txt",
      "/Quiz/sub%2Finner.txt",
      "/Quiz/.hidden",
      "/Quiz/link.txt",
      "/Quiz/quiz.pac",
      "/Quiz/Quiz.Pac%00.txt",
      "/Quiz/Quiz.Pac/",
      "/Quiz/./Quiz.Pac",
      "/Quiz/",
      "/Quiz//etc/passwd",
      "/Quiz/%2Fetc%2Fpasswd",
      "/Quiz/..%5csecret.txt",
      "/secret.txt",
      "/patch/Quiz.Pac",
  };
  for (const char* path : paths) {
    auto res = client->Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    // The text of the outside file contains this word, so the check would notice its content even
    // in an error page.
    EXPECT_EQ(res->body.find("outside"), std::string::npos) << path;
  }
  EXPECT_EQ(Status("/Quiz/" + absolute), 404);
  // The leading slash of the absolute path is replaced by its encoded form, to test both
  // spellings.
  EXPECT_EQ(Status("/Quiz/%2F" + absolute.substr(1)), 404);
  // The listed file itself is still served.
  EXPECT_EQ(Get_Ok("/Quiz/Quiz.Pac"), "pack");
}

TEST_F(HttpContentTest, NamesThatWouldBreakTheListAreLeftOut) {
  Write_Patch_File("Quiz.Pac", "pack");
  // A TAB in a name would shift the fields of its row, and an LF would split the row in two and
  // upset the line count.
  Write_Patch_File("tab\tname.txt", "x");
  Write_Patch_File("line\nend.txt", "x");
  Write_Patch_File("PatchList.txt", "1\r\n0\r\n");  // the server writes its own
  Write_Patch_File("Quiz.txt", "a stale notice file");
  Start();
  const Patch_List list = Get_Patch_List();
  ASSERT_EQ(list.files.size(), 1u);
  EXPECT_EQ(list.files[0].name, "Quiz.Pac");
  EXPECT_EQ(Status("/Quiz/tab%09name.txt"), 404);
  // The generated files win over files of the same name.
  EXPECT_NE(Get_Ok("/Quiz/Quiz.txt"), "a stale notice file");
}

// The size used is 64 x 1,048,576 + 1 = 67,108,865 bytes, one byte over 64 MiB. Such a file is
// left out and logged, while the other files are still offered.
TEST_F(HttpContentTest, OversizedFileIsLeftOutOfTheList) {
  Write_Patch_File("Quiz.Pac", "pack");
  // Sparse: the size is there without writing the bytes.
  std::filesystem::resize_file(Write_Patch_File_Path("huge.bin"), (64ull << 20) + 1);
  Log_Capture log;
  Start();
  const Patch_List list = Get_Patch_List();
  ASSERT_EQ(list.files.size(), 1u);
  EXPECT_EQ(list.files[0].name, "Quiz.Pac");
  EXPECT_EQ(Status("/Quiz/huge.bin"), 404);
  EXPECT_TRUE(log.Mentions("huge.bin is larger than"));
}

// ---- the channel list ----

TEST_F(HttpContentTest, ChannelListShowsTheLoadTheClientTurnsIntoStates) {
  config.channels = {
      {0, "Channel 1", 100, true},  // 80 of 100
      {1, "Channel 2", 80, true},   // full
      {2, "Channel 3", 101, true},  // just under 80 %
      {3, "Channel 4", 1000, false},
  };
  // The same number counts for every channel: 80/100 gives "Ramai", 80/80 "Penuh" and 80/101
  // "Lancar". The fourth shows "Stop" although 80 of 1000 would be a light load, because it is
  // closed.
  online = 80;
  Start();
  std::vector<Channel_Row> rows;
  ASSERT_TRUE(read_channel_list(Get_Ok("/channel/index_real.php"), rows));
  ASSERT_EQ(rows.size(), 4u);
  const char* const expected[] = {"Ramai", "Penuh", "Lancar", "Stop"};
  for (size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(rows[k].number, static_cast<int>(k));  // button k shows row k
    EXPECT_EQ(rows[k].address, "127.0.0.1");
    EXPECT_EQ(rows[k].port, 40123);
    EXPECT_EQ(rows[k].users, 80);
    EXPECT_EQ(channel_state(rows[k]), expected[k]);
  }
  EXPECT_EQ(rows[0].name, "Channel 1");

  // The load is asked for on every request.
  online = 5;
  // read_channel_list appends, so the old rows must go first or index 0 would still show the
  // earlier answer.
  rows.clear();
  ASSERT_TRUE(read_channel_list(Get_Ok("/channel/index_real.php"), rows));
  EXPECT_EQ(channel_state(rows[1]), "Lancar");
  // A negative number from the callback must reach the client as 0.
  online = -3;
  rows.clear();
  ASSERT_TRUE(read_channel_list(Get_Ok("/channel/index_real.php"), rows));
  EXPECT_EQ(rows[0].users, 0);
}

TEST_F(HttpContentTest, BuiltInChannelsWhenNoneAreConfigured) {
  Start();
  std::vector<Channel_Row> rows;
  ASSERT_TRUE(read_channel_list(Get_Ok("/channel/index_real.php"), rows));
  // No channels are configured and online is 0, so every built-in row must be open and lightly
  // loaded. The exact number of channels is left free.
  ASSERT_GE(rows.size(), 2u);
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].number, static_cast<int>(k));
    EXPECT_FALSE(rows[k].name.empty());
    EXPECT_EQ(rows[k].port, 40123);
    EXPECT_EQ(channel_state(rows[k]), "Lancar");
  }
}

TEST_F(HttpContentTest, ChannelRowsTheClientCannotStoreAreFixedOrLeftOut) {
  const std::string long_name = "Saluran Ramai Sekali Untuk Semua Pemain";  // 39 bytes
  const std::string accented =
      "Kanal \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  // Of the six entries three survive. 150 and -1 are out of range, and the second entry with
  // number 1 is dropped in favour of the first. The rest come back ordered by number, although 1
  // is configured before 0.
  config.channels = {
      {1, "Tab\tin\r\nname", 50, true}, {0, long_name, 50, true},  {150, "Out of range", 50, true},
      {-1, "Negative", 50, true},       {1, "Repeated", 50, true}, {2, accented, -5, true},
  };
  Log_Capture log;
  Start();
  std::vector<Channel_Row> rows;
  ASSERT_TRUE(read_channel_list(Get_Ok("/channel/index_real.php"), rows));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].number, 0);
  EXPECT_EQ(rows[0].name, long_name.substr(0, 31));
  EXPECT_EQ(rows[1].number, 1);
  // Each control character becomes one space: the TAB gives one, CR and LF together give two.
  EXPECT_EQ(rows[1].name, "Tab in  name");
  EXPECT_EQ(rows[2].number, 2);
  // The limit of 31 bytes falls inside a two-byte character, so the cut has to move back to 30 to
  // keep the name valid UTF-8.
  EXPECT_LE(rows[2].name.size(), 31u);
  // Cut before a whole character: 6 + 2 x 12 bytes.
  EXPECT_EQ(rows[2].name, accented.substr(0, 30));
  // The configured capacity of -5 is raised to 0.
  EXPECT_EQ(rows[2].capacity, 0);
  EXPECT_TRUE(log.Mentions("number outside"));
  EXPECT_TRUE(log.Mentions("already used"));
}

// ---- the push web calls ----

struct Report_Case {
  const char* target;
  const char* path;
  // A list of pairs rather than a map, because order and repeats count: one case sends
  // Player_Index twice and expects both values in the order sent.
  std::vector<std::pair<std::string, std::string>> params;
};

TEST_F(HttpContentTest, PushCallsAreAnsweredAndReportedWithTheirParameters) {
  Start();
  const Report_Case cases[] = {
      {"/gcm/gcm_send_quiz.php?Send_Player_Index=12&Player_Index=7",
       "/gcm/gcm_send_quiz.php",
       {{"Send_Player_Index", "12"}, {"Player_Index", "7"}}},
      {"/gcm/gcm_send_quiz_heart.php?Send_Player_Index=3&Player_Index=4",
       "/gcm/gcm_send_quiz_heart.php",
       {{"Send_Player_Index", "3"}, {"Player_Index", "4"}}},
      {"/gcm/gcm_send_quiz_jewel.php?Send_Player_Index=5&Player_Index=6",
       "/gcm/gcm_send_quiz_jewel.php",
       {{"Send_Player_Index", "5"}, {"Player_Index", "6"}}},
      {"/http/memo_grade.php?Player_Index=9", "/http/memo_grade.php", {{"Player_Index", "9"}}},
      {"/http/memo_iq.php?Player_Index=9", "/http/memo_iq.php", {{"Player_Index", "9"}}},
      // The OX room's IQ report starts with two slashes.
      {"//http/memo_iq.php?Player_Index=10", "//http/memo_iq.php", {{"Player_Index", "10"}}},
      {"/gcm/gcm_banner.php?Player_Index=11&Banner=3",
       "/gcm/gcm_banner.php",
       {{"Player_Index", "11"}, {"Banner", "3"}}},
      // Values are passed on as text, whatever they hold.
      {"/gcm/gcm_banner.php?Player_Index=abc&Banner=%33%20x",
       "/gcm/gcm_banner.php",
       {{"Player_Index", "abc"}, {"Banner", "3 x"}}},
      {"/http/memo_grade.php", "/http/memo_grade.php", {}},
      {"/http/memo_grade.php?Player_Index=-1&Player_Index=2&flag",
       "/http/memo_grade.php",
       {{"Player_Index", "-1"}, {"Player_Index", "2"}, {"flag", ""}}},
  };
  for (const Report_Case& c : cases) {
    SCOPED_TRACE(c.target);
    auto res = client->Get(c.target);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "OK");
    // The report is made before the answer goes out.
    const auto got = reports.Take();
    // Take empties the record, so exactly one report here means this call was reported once and
    // nothing is left over from the case before.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, c.path);
    EXPECT_EQ(got[0].params, c.params);
  }
}

TEST_F(HttpContentTest, UnknownPathsAreNotFoundAndNotReported) {
  Start();
  // Most of these are near misses of real paths: a suffix, an extra slash or a trailing segment.
  // They show that paths are matched whole and not by their beginning.
  const char* const paths[] = {
      "/",
      "/Quiz",
      "/channel/index.php",
      "/channel/index_real.php/x",
      "/gcm/gcm_other.php?Player_Index=1",
      "/http/memo_iq.php.bak?Player_Index=1",
      "///http/memo_iq.php?Player_Index=1",
      "/gcm/gcm_banner.phpx",
      "/member/agree.php/../../etc/passwd",
      "/http/image_return.php/x",
  };
  for (const char* path : paths) EXPECT_EQ(Status(path), 404) << path;
  // The path is a known one, but only GET counts; a POST must be neither answered with 200 nor
  // reported.
  auto post = client->Post("/gcm/gcm_banner.php?Player_Index=1&Banner=3", "", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_NE(post->status, 200);
  EXPECT_TRUE(reports.Take().empty());
}

TEST_F(HttpContentTest, ReportsFromManyClientsAtOnceAllArrive) {
  Start();
  constexpr int THREADS = 8;
  constexpr int CALLS = 10;
  std::vector<std::thread> threads;
  std::atomic<int> answered{0};
  for (int t = 0; t < THREADS; ++t) {
    // t is captured by value because the loop changes it while the threads run; the rest is shared
    // by reference and stays alive until the joins below. Each thread uses a client of its own, so
    // the requests really overlap.
    threads.emplace_back([&, t] {
      httplib::Client c("127.0.0.1", server->port());
      for (int i = 0; i < CALLS; ++i) {
        // Every call gets a number of its own: thread 3, call 4 sends 304. This holds as long as
        // CALLS does not exceed 100.
        auto res = c.Get("/http/memo_iq.php?Player_Index=" + std::to_string(t * 100 + i));
        if (res && res->status == 200) ++answered;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(answered.load(), THREADS * CALLS);
  std::set<std::string> seen;
  // Counting distinct values shows that none of the 80 reports was lost or overwritten by another
  // thread.
  for (const auto& r : reports.Take()) seen.insert(r.params.at(0).second);
  EXPECT_EQ(seen.size(), static_cast<size_t>(THREADS * CALLS));
}

// ---- profile pictures ----

TEST_F(HttpContentTest, ProfilePictureIsChosenByPlayerIndexModCount) {
  const std::string png[3] = {"\x89PNG picture a", "\x89PNG picture b", "\x89PNG picture c"};
  dir.write("profile/a.png", png[0]);
  dir.write("profile/b.png", png[1]);
  dir.write("profile/c.png", png[2]);
  // Must not count as a picture; otherwise the divisor would be 4 and the expected pictures below
  // would shift.
  dir.write("profile/notes.txt", "not a picture");
  Start();
  struct Case {
    std::string query;
    int picture;
  };
  // The remainder is taken as non-negative: -1 gives picture 2, where the plain % of C++ would
  // give -1. 31 gives 1, and so does the largest 64-bit value. Text that is not a whole number
  // falls back to picture 0: "1e3" read as 1 or as 1000 would have given picture 1.
  const Case cases[] = {
      {"vp_mb_id=0", 0},
      {"vp_mb_id=1", 1},
      {"vp_mb_id=2", 2},
      {"vp_mb_id=3", 0},
      {"vp_mb_id=31", 1},
      {"vp_mb_id=-1", 2},
      {"vp_mb_id=-3", 0},
      {"vp_mb_id=9223372036854775807", 1},
      {"vp_mb_id=abc", 0},
      {"vp_mb_id=", 0},
      {"vp_mb_id=1e3", 0},
      {"other=2", 0},
      {"vp_mb_id=99999999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    auto res = client->Get("/http/image_return.php?" + c.query);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(res->body, png[c.picture]);
  }
  // Picture requests are answered without going to the report sink.
  EXPECT_TRUE(reports.Take().empty());
}

TEST_F(HttpContentTest, NoProfilePicturesIsNotFound) {
  // The directory exists but holds no picture, so there is nothing to divide by and the answer
  // must be 404.
  Start();
  EXPECT_EQ(Status("/http/image_return.php?vp_mb_id=1"), 404);
}

// ---- start, stop and the log ----

TEST_F(HttpContentTest, EachKindOfRequestIsLoggedOnceWithoutItsQuery) {
  Log_Capture log;
  Start();
  for (int i = 0; i < 3; ++i) {
    Get_Ok("/Quiz/Quiz.txt");
    Get_Ok("/gcm/gcm_banner.php?Player_Index=424242&Banner=3");
    Status("/no/such/path/" + std::to_string(i));
    // Together with the line above this makes two refused requests per round, so 6 in the total
    // that stop() logs.
    Status("/Quiz/..%2f" + std::to_string(i));
  }
  // Counts the log lines that contain the text, adding at most 1 for each line.
  auto count = [&](const std::string& text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.find(text) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("GET /Quiz/Quiz.txt"), 1);
  EXPECT_EQ(count("/gcm/gcm_banner.php"), 1);
  EXPECT_EQ(count("later refused requests"), 1);  // every refused request is one kind
  EXPECT_FALSE(log.Mentions("424242"));
  EXPECT_FALSE(log.Mentions("Player_Index"));
  // stop() logs the totals, and those lines name the paths again. The counts above must therefore
  // be taken before it.
  server->stop();
  EXPECT_TRUE(log.Mentions("served 3 x GET /Quiz/Quiz.txt"));
  EXPECT_TRUE(log.Mentions("served 6 x refused"));
}

TEST_F(HttpContentTest, ATakenPortFailsAndLeavesNothingRunning) {
  Start();
  Log_Capture log;
  Http_Content_Server second(config, nullptr, nullptr);
  // Asks for the very port the first server is listening on.
  EXPECT_FALSE(second.start("127.0.0.1", server->port()));
  EXPECT_EQ(second.port(), 0);
  EXPECT_TRUE(log.Mentions("cannot listen"));
  second.stop();  // nothing to stop
  // The first server is untouched.
  EXPECT_EQ(Status("/Quiz/Quiz.txt"), 200);
}

TEST_F(HttpContentTest, StopsAndStartsAgain) {
  Start();
  // Saved now because port() returns 0 once the server has stopped.
  const int first_port = server->port();
  EXPECT_FALSE(server->start("127.0.0.1", 0));  // already running
  server->stop();
  EXPECT_EQ(server->port(), 0);
  // A second stop must do nothing and return.
  server->stop();
  auto res = httplib::Client("127.0.0.1", first_port).Get("/Quiz/Quiz.txt");
  // Usually the connection is refused and there is no answer at all. The condition also accepts
  // another program answering on the freed port, as long as it does not return 200.
  EXPECT_FALSE(res && res->status == 200);

  ASSERT_TRUE(server->start("127.0.0.1", 0));
  // The fixture's client still points at the old port, so the restarted server needs a new one.
  httplib::Client again("127.0.0.1", server->port());
  auto quiz = again.Get("/Quiz/Quiz.txt");
  ASSERT_TRUE(quiz);
  Notice_File notice;
  ASSERT_TRUE(read_notice_file(quiz->body, notice));
  // The links follow the new port.
  EXPECT_NE(notice.agreement.find(":" + std::to_string(server->port()) + "/"), std::string::npos);
}

TEST_F(HttpContentTest, StopWithAKeptAliveConnectionReturns) {
  Start();
  client->set_keep_alive(true);  // the connection stays open after each answer
  // After these answers the server holds an open but idle connection, which is the state stop()
  // has to end.
  ASSERT_EQ(Status("/Quiz/Quiz.txt"), 200);
  ASSERT_EQ(Status("/Quiz/Quiz.txt"), 200);
  server->stop();  // must not hang on the idle connection
  EXPECT_EQ(server->port(), 0);
}

TEST_F(HttpContentTest, LinksNameTheGameHostWhenBoundToAllAddresses) {
  config.game_host = "127.0.0.1";
  server = std::make_unique<Http_Content_Server>(config, nullptr, nullptr);
  ASSERT_TRUE(server->start("0.0.0.0", 0));
  httplib::Client c("127.0.0.1", server->port());
  auto res = c.Get("/Quiz/Quiz.txt");
  ASSERT_TRUE(res);
  Notice_File notice;
  ASSERT_TRUE(read_notice_file(res->body, notice));
  EXPECT_EQ(notice.agreement, "http://127.0.0.1:" + std::to_string(server->port()) + "/member/agree.php");
}

}  // namespace
