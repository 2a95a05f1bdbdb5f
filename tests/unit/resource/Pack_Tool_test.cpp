// The triviora-pack command line as the server's build and content authors
// use it: build from text sources, list, extract, and a clear failure for
// every bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/SH_Packing.h"
#include "support/Temp_Dir.h"

namespace {

// The status stays -1 when the pipe cannot be opened or there is no normal exit. Exit codes run
// from 0 to 255, so it cannot be mistaken for one.
struct Run_Result {
  int status = -1;
  std::string out;  // stdout only; messages go to stderr
};

std::string Pack_Quoted(const std::string& s) { return "'" + s + "'"; }

// The arguments go to the shell as they are, so callers quote each path themselves.
Run_Result run_tool(const std::string& args) {
  Run_Result r;
  const std::string cmd = Pack_Quoted(TRIVIORA_PACK_EXE) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // The output is read to its end before this call, so the tool is never cut off while writing.
  // The result is a wait status, from which the exit code still has to be taken.
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

class PackToolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }

  // Builds a pack of `sources` (file contents) and returns its path.
  std::string Build(const std::vector<std::string>& sources) {
    // The names are fixed: out.Pac for the pack and src0.txt, src1.txt and so on for the sources.
    // Other tests rely on them, and a second Build in one test overwrites the first.
    std::string args = "build -o " + Pack_Quoted(dir_.file("out.Pac"));
    for (size_t i = 0; i < sources.size(); ++i)
      args += " " + Pack_Quoted(dir_.write("src" + std::to_string(i) + ".txt", sources[i]));
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_EQ(run_tool(args).status, 0) << args;
    return dir_.file("out.Pac");
  }

  Temp_Dir dir_;
};

TEST_F(PackToolTest, BuildStoresSourcesInOrderWithCrLf) {
  // One source for each line end case: LF becomes CR LF, an existing CR LF is not doubled, an
  // empty source stays an entry, and a last line without an end gets none.
  const std::string pack = Build({"COUNT\t1\n0\tbg.png\n", "a\r\nb\r\n", "", "# not a comment\nx"});
  SH_Packing reader;
  ASSERT_EQ(reader.InitGetPacking(pack), 4);
  const std::vector<std::string> expected = {"COUNT\t1\r\n0\tbg.png\r\n", "a\r\nb\r\n", "", "# not a comment\r\nx"};
  std::vector<char> text;
  for (unsigned short i = 0; i < 4; ++i) {
    ASSERT_EQ(reader.Read_Entry(i, text), Pack_Entry_Status::OK);
    EXPECT_EQ(std::string(text.begin(), text.end()), expected[i]) << "entry " << i;
  }
}

TEST_F(PackToolTest, ListPrintsIndexAndSizeOfEachEntry) {
  const std::string pack = Build({"ab\n", "", "xyz"});
  const Run_Result r = run_tool("list " + Pack_Quoted(pack));
  EXPECT_EQ(r.status, 0);
  // Sizes are those of the stored text: "ab" with its LF grows from 3 bytes to 4, while "xyz" has
  // no line end and stays 3.
  EXPECT_EQ(r.out, "0 4\n1 0\n2 3\n");
}

TEST_F(PackToolTest, ExtractGivesTheStoredText) {
  const std::string pack = Build({"first\n", "1\t2\n3\t4\n"});
  Run_Result r = run_tool("extract " + Pack_Quoted(pack) + " 1");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1\t2\r\n3\t4\r\n");

  r = run_tool("extract " + Pack_Quoted(pack) + " 0 -o " + Pack_Quoted(dir_.file("e.txt")));
  EXPECT_EQ(r.status, 0);
  // With -o the text goes to the file and stdout stays empty.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir_.read("e.txt"), "first\r\n");
}

TEST_F(PackToolTest, BadInputFailsWithoutOutput) {
  const std::string pack = Build({"one\n", "two\n"});
  std::string bytes = dir_.read("out.Pac");
  // One byte less leaves the last entry, number 1, incomplete.
  dir_.write("cut.Pac", bytes.substr(0, bytes.size() - 1));
  dir_.write("header.Pac", bytes.substr(0, 12));
  std::string forged = bytes;
  forged[13] = forged[14] = forged[15] = forged[16] = static_cast<char>(0xFF);  // entry 0 offset
  dir_.write("forged.Pac", forged);

  struct Case {
    const char* what;
    std::string args;
  };
  // The pack has two entries, so index 2 is the first past the end. src0.txt exists, which leaves
  // the missing option or directory as the reason for failure.
  const Case cases[] = {
      {"no command", ""},
      {"unknown command", "pack x"},
      {"build without output", "build " + Pack_Quoted(dir_.file("src0.txt"))},
      {"build without sources", "build -o " + Pack_Quoted(dir_.file("x.Pac"))},
      {"build from a missing source",
       "build -o " + Pack_Quoted(dir_.file("x.Pac")) + " " + Pack_Quoted(dir_.file("none.txt"))},
      {"build into a missing directory",
       "build -o " + Pack_Quoted(dir_.file("no/dir/x.Pac")) + " " + Pack_Quoted(dir_.file("src0.txt"))},
      {"list a missing pack", "list " + Pack_Quoted(dir_.file("none.Pac"))},
      {"list a pack cut short", "list " + Pack_Quoted(dir_.file("cut.Pac"))},
      {"list a pack without its header", "list " + Pack_Quoted(dir_.file("header.Pac"))},
      {"list a forged offset", "list " + Pack_Quoted(dir_.file("forged.Pac"))},
      {"extract past the count", "extract " + Pack_Quoted(pack) + " 2"},
      {"extract a negative index", "extract " + Pack_Quoted(pack) + " -1"},
      {"extract a cut entry", "extract " + Pack_Quoted(dir_.file("cut.Pac")) + " 1"},
      {"extract a forged entry", "extract " + Pack_Quoted(dir_.file("forged.Pac")) + " 0"},
  };
  for (const Case& c : cases) {
    const Run_Result r = run_tool(c.args);
    EXPECT_NE(r.status, 0) << c.what;
    // A listing that printed its good rows before it met the bad one would fail here.
    EXPECT_EQ(r.out, "") << c.what;
  }
  // A failed build must not leave a pack behind, not even a partial one.
  EXPECT_FALSE(dir_.exists("x.Pac"));
}

}  // namespace
