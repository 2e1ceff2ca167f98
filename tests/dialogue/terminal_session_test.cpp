// The program attached to a real terminal, as a person meets it. The test
// types each answer only once the prompt that asks for it is on the screen,
// so a prompt left in an unflushed buffer while the program waits for input
// makes it fail (after a generous timeout) instead of passing by luck.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

class TerminalSession {
 public:
  TerminalSession() {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      if (chdir(SOMA_SOURCE_DIR) == 0) {
        execl(SOMA_BINARY, SOMA_BINARY, static_cast<char*>(nullptr));
      }
      _exit(127);
    }
  }
  ~TerminalSession() {
    if (master_ >= 0) {
      close(master_);
    }
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0 && master_ >= 0; }

  // Reads the screen until `text` has appeared after everything seen so far.
  ::testing::AssertionResult waitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const std::size_t found = screen_.find(text, consumed_);
      if (found != std::string::npos) {
        consumed_ = found + text.size();
        return ::testing::AssertionSuccess();
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) {
        return ::testing::AssertionFailure()
               << "never appeared on the terminal: [" << text << "]\nscreen so far:\n"
               << screen_.substr(consumed_);
      }
    }
  }

  // Nothing but the given text arrives before the program waits again.
  std::string rest() {
    while (readSome(2000)) {
    }
    return screen_.substr(consumed_);
  }

  void type(const std::string& answer) {
    const std::string line = answer + "\n";
    ASSERT_EQ(write(master_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }

  int exitStatus() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  bool readSome(int timeoutMs) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) {
      return false;
    }
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) {
      return false;
    }
    // The terminal turns each line feed into CR LF; the program wrote LF.
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] != '\r') {
        screen_.push_back(buffer[i]);
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  std::string screen_;
  std::size_t consumed_ = 0;
};

TEST(TerminalSessionTest, CappedSearchOnTheCubeShowsOneSolution) {
  TerminalSession terminal;
  ASSERT_TRUE(terminal.started());
  const std::string yesNo = "  Entrez y ou o pour oui, ou n pour non :  ";

  ASSERT_TRUE(terminal.waitFor(
      "\n  Veuillez entrer le nom du fichier contenant les coordonnees de la structure a "
      "resoudre :  "));
  terminal.type("figures/cube.txt");
  ASSERT_TRUE(terminal.waitFor(
      "\n  Voulez-vous que l'algorithme DLX tente de trouver toutes les solutions de la "
      "structure, s'il y en a?\n" +
      yesNo));
  terminal.type("n");
  ASSERT_TRUE(terminal.waitFor(
      "\n Combien de solutions souhaitez-vous que l'algorithme DLX calcule au maximum?  "));
  terminal.type("3");
  ASSERT_TRUE(terminal.waitFor("\n  L'algorithme DLX a trouve 3 solutions!\n"));
  ASSERT_TRUE(terminal.waitFor("\n  Voulez-vous afficher une solution?\n" + yesNo));
  terminal.type("o");
  ASSERT_TRUE(terminal.waitFor("\n Qelle solution voulez-vous afficher?  "));
  terminal.type("2");
  for (const char* layer : {"\n  Couche 1 :\n\n", "\n  Couche 2 :\n\n", "\n  Couche 3 :\n\n"}) {
    ASSERT_TRUE(terminal.waitFor(layer));
  }
  ASSERT_TRUE(terminal.waitFor("\n  Voulez-vous afficher une solution?\n" + yesNo));
  terminal.type("n");
  ASSERT_TRUE(
      terminal.waitFor("\n  Voulez-vous tenter de resoudre une autre structure?\n" + yesNo));
  terminal.type("n");
  ASSERT_TRUE(terminal.waitFor("\n  Merci d'avoir utilise ce programme.\n  A bientot!"));
  EXPECT_EQ(terminal.rest(), "");
  EXPECT_EQ(terminal.exitStatus(), 0);
}

}  // namespace
