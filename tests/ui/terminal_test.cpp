// The console kit in a real terminal: the demo program runs in a detached
// tmux session of a fixed size; keys are typed with send-keys and the screen
// is read back with capture-pane, as an operator would see it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

class TmuxSession {
 public:
  TmuxSession(int cols, int rows, const std::string& mode = "")
      : socket_("bjadi-ui-" + std::to_string(getpid()) + "-" + std::to_string(cols)) {
    std::string cmd = tmux() + " new-session -d -s demo -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
                      " 'env TERM=screen LC_ALL=C.UTF-8 " + std::string(BJADI_CONSOLE_DEMO) + " " + mode +
                      "; sleep 30'";
    ok_ = std::system(cmd.c_str()) == 0;
  }
  ~TmuxSession() { std::system((tmux() + " kill-server >/dev/null 2>&1").c_str()); }
  bool ok() const { return ok_; }

  std::string screen() { return run(tmux() + " capture-pane -p -t demo"); }
  void keys(const std::string& keys) { std::system((tmux() + " send-keys -t demo " + keys).c_str()); }
  void resize(int cols, int rows) {
    std::system((tmux() + " resize-window -t demo -x " + std::to_string(cols) + " -y " + std::to_string(rows)).c_str());
  }
  // Polls the screen until it shows `text` (up to about 20 s); returns the last screen.
  std::string waitFor(const std::string& text) {
    std::string s;
    for (int i = 0; i < 200; ++i) {
      s = screen();
      if (s.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return s;
  }

 private:
  std::string tmux() const { return "LC_ALL=C.UTF-8 tmux -u -f /dev/null -L " + socket_; }
  std::string socket_;
  bool ok_ = false;
};

bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class Terminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
};

}  // namespace

TEST_F(Terminal, OperatorSeesBoxesMessageAndTypedValue) {
  TmuxSession t(80, 25);
  ASSERT_TRUE(t.ok());
  std::string s = t.waitFor("Kode Barang");
  ASSERT_NE(s.find("Kode Barang :"), std::string::npos) << s;
  EXPECT_NE(s.find("╔════"), std::string::npos) << s;   // double frame
  EXPECT_NE(s.find("┌────"), std::string::npos) << s;   // single frame
  EXPECT_NE(s.find("┘"), std::string::npos) << s;
  EXPECT_NE(s.find("Demo konsol bjadi"), std::string::npos) << s;
  t.keys("abc12 Enter");
  s = t.waitFor("Diketik:");
  EXPECT_NE(s.find("Diketik: ABC12"), std::string::npos) << s;
  EXPECT_NE(s.find("ABC12"), s.rfind("ABC12")) << s;  // in the field and on the line below
}

TEST_F(Terminal, TooSmallTerminalGetsAMessageUntilResized) {
  TmuxSession t(70, 20);
  ASSERT_TRUE(t.ok());
  std::string s = t.waitFor("Layar terlalu kecil");
  EXPECT_NE(s.find("Layar terlalu kecil: perlu 80x25"), std::string::npos) << s;
  EXPECT_EQ(s.find("Kode Barang"), std::string::npos) << s;
  t.resize(80, 25);
  s = t.waitFor("Kode Barang");
  EXPECT_NE(s.find("Kode Barang :"), std::string::npos) << s;
  EXPECT_EQ(s.find("Layar terlalu kecil"), std::string::npos) << s;
}

// A number that filled its field, then Enter in the next field: the
// message shown after the form is closed by the Enter typed once it shows,
// however soon, and the digits typed right after it all reach the number.
TEST_F(Terminal, AfterAFormsRefusalEveryDigitTypedReachesTheNumber) {
  TmuxSession t(80, 25, "form");
  ASSERT_TRUE(t.ok());
  std::string s = t.waitFor("Brs/hal");
  t.keys("1234 Enter");
  s = t.waitFor("tidak ada");
  ASSERT_NE(s.find("Nomor 1234 tidak ada"), std::string::npos) << s;
  t.keys("Enter 5678 7 Enter");
  s = t.waitFor("Diketik:");
  EXPECT_NE(s.find("Diketik: 5678 7"), std::string::npos) << s;
}
