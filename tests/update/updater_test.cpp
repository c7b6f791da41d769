// The updater against the loopback server: which files change, which markers stay, and that no
// failure costs the user a working data file.
#include "update/updater.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "linux/curl_downloader.h"
#include "linux/files.h"
#include "linux/http_server.h"
#include "questions/puzzle_file.h"
#include "questions/questions_file.h"
#include "settings/temp_folder.h"

namespace nimbo {
namespace {

using namespace linux_backend;  // Reply and its makers, LoopbackServer
using namespace test;

// These are the server paths the planned URLs end in. The request counts below are taken per path.
const std::string kVersionPath = "/appdata/crosswordcove_hd.version.dat";
const std::string kQuestionsPath = "/appdata/crosswordcove_hd.questions.txt";
const std::string kPuzzlesPath = "/appdata/crosswordcove_hd.mps.txt";

// The loader gives "OLD" or "NEW" as the first answer of these, which LoadedAnswer reports.
const std::string kOldQuestions = "K:S\r\nOLD\r\n";
const std::string kNewQuestions = "K:S\r\nNEW\r\n";
// Each puzzle line has a number and a name before and after a colon. A file without such a line is
// refused in the cases below.
const std::string kOldPuzzles = "12345:Old puzzle\r\n";
const std::string kNewPuzzles = "12345:New puzzle\r\n";

// A program folder with its settings file pointing at `server_base`, the loopback server and the
// real file and download backends.
class Install {
 public:
  // Writes a settings file with the server base under its section. By default it points at this
  // install's own server. The constructor body runs after all members are built, so server.base()
  // is ready here.
  explicit Install(std::optional<std::string> server_base = std::nullopt) {
    folder.Write("Vorlix.ini", "[UPDATE]\r\nServerBase:=" + server_base.value_or(server.base()) + "\r\n");
  }

  // Local state before a run: nullopt leaves the file out.
  void Have(std::optional<std::string> current_marker, std::optional<std::string> questions = kOldQuestions,
            std::optional<std::string> puzzles = kOldPuzzles) const {
    // Leaving a file out tests its absence. The defaults keep old data in place.
    if (current_marker) folder.Write("version.current.dat", *current_marker);
    if (questions) folder.Write("questions.txt", *questions);
    if (puzzles) folder.Write("mps.txt", *puzzles);
  }

  // The server's files.
  void Serve(Reply version, Reply questions = Ok(kNewQuestions), Reply puzzles = Ok(kNewPuzzles)) {
    // The server is set up the same way for each of the three paths. The data files answer with
    // new contents unless a test says otherwise.
    server.Set(kVersionPath, std::move(version));
    server.Set(kQuestionsPath, std::move(questions));
    server.Set(kPuzzlesPath, std::move(puzzles));
  }

  // The program's hooks without buttons: the question load, its wait taking no time.
  UpdateHooks Hooks(UpdateStop* stop = nullptr) {
    UpdateHooks hooks;
    // The load reads the question file through the same files backend the update used, so it sees
    // what the update left. The progress callback drops its argument.
    hooks.load_questions = [this] {
      return LoadQuestions(files, questions, questionsLoaded, [](uint32_t) {});
    };
    // Records each base the updater reports, in order.
    hooks.server_unreachable = [this](const std::string& base) { unreachable_reports.push_back(base); };
    hooks.stop = stop;
    return hooks;
  }
  int Run(const UpdatePlan& plan, UpdateStop* stop = nullptr) {
    // The run uses whatever net points at, so the scripted fixture can swap the downloader.
    return UpdaterThread(files, *net, plan, Hooks(stop));
  }
  // The plan is built from the settings in the folder, so it targets this install's server unless
  // the constructor was given another base.
  int Run() { return Run(MakeUpdatePlan(files)); }

  std::optional<std::string> File(const std::string& name) const { return folder.Read(name); }
  std::string LoadedAnswer() const {
    const auto list = questions.Snapshot();
    // Returns the first record's answer, or "" when nothing was loaded.
    return list->empty() ? "" : std::string((*list)[0].answer);
  }
  bool LeftTemporaries() const {
    for (const auto& name : folder.Names()) {
      // Any name ending in .part is a temporary download file that was not removed.
      if (name.ends_with(".part")) return true;
    }
    return false;
  }

  // Declaration order matters. folder comes before files, which takes its path, and server must
  // exist before the constructor reads its base.
  TempFolder folder;
  LoopbackServer server;
  linux_backend::RealFiles files{folder.path()};
  linux_backend::CurlDownloader downloader{{.connect_seconds = 5, .stall_seconds = 2, .total_seconds = 20}};
  // The downloader the runs use; a test may put a scripted one in its place.
  platform::Downloader* net = &downloader;
  platform::StdThreads threads;
  QuestionDb questions;
  // Set by the load; the tests check it stays false when no load ran.
  std::atomic<bool> questionsLoaded{false};
  // The server addresses the updater reported as giving no marker.
  std::vector<std::string> unreachable_reports;
};

struct UpdateCase {
  const char* name;
  std::optional<std::string> local_marker;
  Reply version;
  Reply questions;
  Reply puzzles;
  // After the run.
  std::optional<std::string> current_marker;
  std::optional<std::string> new_marker;
  bool data_requested;
  bool questions_replaced;
  bool puzzles_replaced;
};

TEST(Updater, ReplacesDataOnlyWhenWholeAndMarkersDiffer) {
  const std::string kNone;
  // Markers are compared by MarkerVersion. "2.0" gives 20 and "10" gives 10, so they differ and
  // data is fetched. "0.9" gives 9 against 10, so a lower server marker also updates: any
  // difference counts. When data fails, the server's marker waits in version.new.dat and the
  // current marker stays old. The two data files are placed independently. On a first run nothing
  // is asked, yet a current marker of "1.0" is expected afterwards.
  const UpdateCase cases[] = {
      // name, local marker, server: version, questions, puzzles;
      // then: current marker, new marker, data requested, questions replaced, puzzles replaced
      {"1.1 against 1.0", "1.0", Ok("1.1"), Ok(kNewQuestions), Ok(kNewPuzzles), "1.1", std::nullopt, true,
       true, true},
      {"ver 1.0 against 1.0", "1.0", Ok("ver 1.0"), Ok(kNewQuestions), Ok(kNewPuzzles), "1.0", std::nullopt,
       false, false, false},
      {"2.0 against 10", "10", Ok("2.0"), Ok(kNewQuestions), Ok(kNewPuzzles), "2.0", std::nullopt, true, true,
       true},
      {"lower server marker", "1.0", Ok("0.9"), Ok(kNewQuestions), Ok(kNewPuzzles), "0.9", std::nullopt, true,
       true, true},
      {"marker with a line end", "1.0", Ok("1.0\r\n"), Ok(kNewQuestions), Ok(kNewPuzzles), "1.0",
       std::nullopt, false, false, false},
      {"marker missing (404)", "1.0", Status(404, "1.1"), Ok(kNewQuestions), Ok(kNewPuzzles), "1.0",
       std::nullopt, false, false, false},
      {"marker error page (500)", "1.0", Status(500, "<h1>1.1</h1>"), Ok(kNewQuestions), Ok(kNewPuzzles),
       "1.0", std::nullopt, false, false, false},
      {"marker cut short", "1.0", Truncated("1.10", 2), Ok(kNewQuestions), Ok(kNewPuzzles), "1.0",
       std::nullopt, false, false, false},
      {"marker connection dropped", "1.0", ClosedEarly(), Ok(kNewQuestions), Ok(kNewPuzzles), "1.0",
       std::nullopt, false, false, false},
      {"questions missing (404)", "1.0", Ok("1.1"), Status(404, "gone"), Ok(kNewPuzzles), "1.0", "1.1", true,
       false, true},
      {"questions error page (500)", "1.0", Ok("1.1"), Status(500, "<html>error</html>"), Ok(kNewPuzzles),
       "1.0", "1.1", true, false, true},
      {"questions cut short", "1.0", Ok("1.1"), Truncated(kNewQuestions, 7), Ok(kNewPuzzles), "1.0", "1.1",
       true, false, true},
      {"questions connection dropped", "1.0", Ok("1.1"), ClosedEarly(), Ok(kNewPuzzles), "1.0", "1.1", true,
       false, true},
      // A bad puzzle file keeps the old marker too, so the next run fetches both again.
      {"puzzles missing (404)", "1.0", Ok("1.1"), Ok(kNewQuestions), Status(404, kNone), "1.0", "1.1", true,
       true, false},
      {"puzzles cut short", "1.0", Ok("1.1"), Ok(kNewQuestions), Truncated(kNewPuzzles, 3), "1.0", "1.1",
       true, true, false},
      // Answers that are not data: kept out like failed downloads.
      {"marker empty (200)", "1.0", Ok(""), Ok(kNewQuestions), Ok(kNewPuzzles), "1.0", std::nullopt, false,
       false, false},
      {"marker without digits", "1.0", Ok("<html>moved</html>"), Ok(kNewQuestions), Ok(kNewPuzzles), "1.0",
       std::nullopt, false, false, false},
      {"marker no content (204)", "1.0", Status(204, ""), Ok(kNewQuestions), Ok(kNewPuzzles), "1.0",
       std::nullopt, false, false, false},
      {"questions empty (200)", "1.0", Ok("1.1"), Ok(""), Ok(kNewPuzzles), "1.0", "1.1", true, false, true},
      {"questions not modified (304)", "1.0", Ok("1.1"), Status(304, ""), Ok(kNewPuzzles), "1.0", "1.1", true,
       false, true},
      {"questions with an unparsable length", "1.0", Ok("1.1"), Announcing("K:S\r\n", "5 bytes"),
       Ok(kNewPuzzles), "1.0", "1.1", true, false, true},
      {"questions without a record", "1.0", Ok("1.1"), Ok("just a line\r\n\r\n"), Ok(kNewPuzzles), "1.0",
       "1.1", true, false, true},
      {"puzzles without a named line", "1.0", Ok("1.1"), Ok(kNewQuestions), Ok("no colon here\r\n"), "1.0",
       "1.1", true, true, false},
      {"first run", std::nullopt, Ok("1.1"), Ok(kNewQuestions), Ok(kNewPuzzles), "1.0", std::nullopt, false,
       false, false},
  };
  // Each case starts from a new install, so files and request counts are fresh.
  for (const auto& c : cases) {
    Install install;
    install.Have(c.local_marker);
    install.Serve(c.version, c.questions, c.puzzles);
    // Here every case has a question file and no stop, and the run gives 1. The tests without a
    // question file, or with a stop, expect 0.
    EXPECT_EQ(install.Run(), 1) << c.name;

    EXPECT_EQ(install.File("version.current.dat"), c.current_marker) << c.name;
    EXPECT_EQ(install.File("version.new.dat"), c.new_marker) << c.name;
    // The marker is asked for only when a local marker exists.
    EXPECT_EQ(install.server.requests(kVersionPath), c.local_marker ? 1 : 0) << c.name;
    // The two data files are asked for together: both or neither.
    EXPECT_EQ(install.server.requests(kQuestionsPath), c.data_requested ? 1 : 0) << c.name;
    EXPECT_EQ(install.server.requests(kPuzzlesPath), c.data_requested ? 1 : 0) << c.name;
    EXPECT_EQ(install.File("questions.txt"), c.questions_replaced ? kNewQuestions : kOldQuestions) << c.name;
    EXPECT_EQ(install.File("mps.txt"), c.puzzles_replaced ? kNewPuzzles : kOldPuzzles) << c.name;
    EXPECT_FALSE(install.LeftTemporaries()) << c.name;
    // The load comes after the update: it sees the file the update left.
    EXPECT_EQ(install.LoadedAnswer(), c.questions_replaced ? "NEW" : "OLD") << c.name;
    EXPECT_TRUE(install.questionsLoaded) << c.name;
  }
}

TEST(Updater, FailedQuestionsAreFetchedAgainOnTheNextRun) {
  Install install;
  install.Have("1.0");
  // Only the questions are cut short. The puzzles arrive whole, and marker 1.1 waits in
  // version.new.dat.
  install.Serve(Ok("1.1"), Truncated(kNewQuestions, 4));
  install.Run();
  ASSERT_EQ(install.File("questions.txt"), kOldQuestions);
  // With the server marker still 1.1 against the current 1.0, the second run fetches again. Once
  // both files are whole, it makes 1.1 current and removes the waiting marker.
  install.Serve(Ok("1.1"));
  install.Run();
  EXPECT_EQ(install.File("questions.txt"), kNewQuestions);
  EXPECT_EQ(install.File("version.current.dat"), "1.1");
  EXPECT_FALSE(install.File("version.new.dat").has_value());
}

TEST(Updater, UnreachableServerChangesNothing) {
  std::string gone_base;
  {
    LoopbackServer gone;
    gone_base = gone.base();
  }
  // The settings point at an address where nothing listens.
  Install install(gone_base);
  install.Have("1.0");
  EXPECT_EQ(install.Run(), 1);
  EXPECT_EQ(install.File("version.current.dat"), "1.0");
  EXPECT_FALSE(install.File("version.new.dat").has_value());
  EXPECT_EQ(install.File("questions.txt"), kOldQuestions);
  EXPECT_EQ(install.File("mps.txt"), kOldPuzzles);
  EXPECT_FALSE(install.LeftTemporaries());
}

TEST(Updater, ReportsAServerThatGaveNoMarker) {
  std::string gone_base;
  {
    LoopbackServer gone;
    gone_base = gone.base();
  }
  const struct {
    const char* name;
    std::optional<std::string> server_base;  // nullopt: the test's server
    std::optional<std::string> local_marker;
    Reply version;
    bool reported;
  } cases[] = {
      {"same version", std::nullopt, "1.0", Ok("1.0"), false},
      {"newer version", std::nullopt, "1.0", Ok("1.1"), false},
      {"marker missing (404)", std::nullopt, "1.0", Status(404, "1.1"), true},
      {"connection dropped", std::nullopt, "1.0", ClosedEarly(), true},
      {"not a marker", std::nullopt, "1.0", Ok("<html>moved</html>"), true},
      {"nothing listening", gone_base, "1.0", Ok("1.1"), true},
      // Nothing asked, nothing to report.
      {"first run", gone_base, std::nullopt, Ok("1.1"), false},
      {"refused address", "http://updates.example", "1.0", Ok("1.1"), false},
  };
  for (const auto& c : cases) {
    Install install(c.server_base);
    install.Have(c.local_marker);
    install.Serve(c.version);
    install.Run();
    // The expected report carries the base as written in the settings, or this install's own
    // server.
    const std::string base = c.server_base.value_or(install.server.base());
    EXPECT_EQ(install.unreachable_reports,
              c.reported ? std::vector<std::string>{base} : std::vector<std::string>{})
        << c.name;
  }
}

TEST(Updater, NoQuestionFileMeansNothingLoaded) {
  Install install;
  // There is no question file, and the server marker equals the local one, so nothing is
  // downloaded either.
  install.Have("1.0", std::nullopt);
  install.Serve(Ok("1.0"));
  // Unlike the runs above, this one gives 0, and no load is recorded.
  EXPECT_EQ(install.Run(), 0);
  EXPECT_FALSE(install.questionsLoaded);
}

TEST(Updater, RefusedServerIsNeverAsked) {
  Install install;
  install.Have("1.0");
  install.Serve(Ok("1.1"));
  UpdatePlan plan = MakeUpdatePlan(install.files);
  // Makes sure the plan had URLs, so the zero requests below come from the cleared base, not from
  // an empty plan.
  ASSERT_FALSE(plan.version_url.empty());
  // Only the base is cleared. The URLs still point at the server, yet no request may be made.
  plan.server_base.clear();
  EXPECT_EQ(install.Run(plan), 1);
  EXPECT_EQ(install.server.total_requests(), 0);
  EXPECT_EQ(install.File("questions.txt"), kOldQuestions);
}

TEST(UpdatePlanning, AddressesAndPathsComeFromTheSettingsAndTheProgramFolder) {
  TempFolder folder;
  linux_backend::RealFiles files{folder.path()};

  // Without a settings file, the default base is used, and every local path lies in the program
  // folder.
  UpdatePlan plan = MakeUpdatePlan(files);
  EXPECT_EQ(plan.server_base, kDefaultServerBase);
  EXPECT_EQ(plan.version_url, std::string(kDefaultServerBase) + "/appdata/crosswordcove_hd.version.dat");
  EXPECT_EQ(plan.questions_url, std::string(kDefaultServerBase) + "/appdata/crosswordcove_hd.questions.txt");
  EXPECT_EQ(plan.puzzle_url, std::string(kDefaultServerBase) + "/appdata/crosswordcove_hd.mps.txt");
  EXPECT_EQ(plan.questions_path, folder / "questions.txt");
  EXPECT_EQ(plan.new_version_path, folder / "version.new.dat");
  EXPECT_EQ(plan.current_version_path, folder / "version.current.dat");
  EXPECT_EQ(plan.puzzle_path, folder / "mps.txt");

  // The section and key are matched whatever their case. The trailing slash is dropped before the
  // path is joined, so the URL has one slash there.
  folder.Write("Vorlix.ini", "[update]\nserverbase:=https://mirror.example/nimbo/\n");
  plan = MakeUpdatePlan(files);
  EXPECT_EQ(plan.version_url, "https://mirror.example/nimbo/appdata/crosswordcove_hd.version.dat");

  // Plain http to a host that is not loopback is refused, which clears both the base and the URLs.
  folder.Write("Vorlix.ini", "[UPDATE]\nServerBase:=http://updates.example\n");
  plan = MakeUpdatePlan(files);
  EXPECT_EQ(plan.server_base, "");
  EXPECT_EQ(plan.version_url, "");
}

TEST(UpdatePlanning, OnlySecureOrLoopbackServersAreAccepted) {
  const struct {
    const char* address;
    const char* accepted;
  } cases[] = {
      {"https://updates.crosswordnimbo.example", "https://updates.crosswordnimbo.example"},
      {"https://mirror.example/", "https://mirror.example"},
      {"HTTPS://Mirror.example:8443/nimbo", "HTTPS://Mirror.example:8443/nimbo"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://LOCALHOST:1/", "http://LOCALHOST:1"},
      {"http://updates.example", ""},
      {"http://127.0.0.1.evil.example", ""},
      {"http://localhost.evil.example", ""},
      {"http://localhost@evil.example", ""},
      {"https://user@mirror.example", ""},
      {"http://127.0.0.1:port", ""},
      {"ftp://127.0.0.1", ""},
      {"file:///tmp/x", ""},
      {"https://", ""},
      {"https://mirror example", ""},
      {"https://mirror.example/?q=1", ""},
      {"mirror.example", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AcceptedServerBase(c.address), c.accepted) << c.address;
  }
}

TEST(UpdatePlanning, MarkerVersionIsItsDigitsInOrder) {
  const struct {
    std::string marker;
    int32_t version;
  } cases[] = {
      {"1.0", 10},
      {"ver 1.0", 10},
      {"1.1", 11},
      {"2.0", 20},
      {"10", 10},
      {"1.0\r\n", 10},
      {"v1.2.3-beta4", 1234},
      {"\xff\x80"
       "9",
       9},
      {"", 0},
      {"no digits", 0},
      {"2147483647", INT32_MAX},
      {"99999999999", INT32_MAX},
      {std::string(31, '0') + "5", 0},  // only the first 31 digits count
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarkerVersion(c.marker), c.version) << c.marker;
  }
}

// Answers each URL as told, for the result codes a real server cannot produce.
class ScriptedDownloader : public platform::Downloader {
 public:
  // The bytes are written before the result is returned, so a failing answer can still leave a
  // file on disk for the updater to ignore.
  struct Answer {
    uint32_t result = 0;
    std::optional<std::string> bytes;  // written to the file when set
  };
  // Looked up by the full URL with at(), so a request nobody scripted throws and fails the test.
  std::map<std::string, Answer> answers;
  // URLs in the order they were asked for; the tests check the count.
  std::vector<std::string> fetched;
  // Runs while the download of this URL is under way, after its bytes were written.
  std::string during_url;
  std::function<void()> during;

  uint32_t DownloadToFile(const std::string& url, const std::string& path) override {
    fetched.push_back(url);
    const Answer& a = answers.at(url);
    if (a.bytes) std::ofstream(path, std::ios::binary) << *a.bytes;
    // Runs after the bytes are on disk but before the result is returned, so a stop raised here
    // comes while this download is still under way.
    if (url == during_url && during) during();
    return a.result;
  }
  void DropCache(const std::string&) override {}
};

// An installation with marker 1.0 whose downloads answer as scripted.
class ScriptedUpdate : public ::testing::Test {
 protected:
  // The plan member is built before SetUp from the install's settings, so its URLs are the ones
  // the answers are keyed by.
  void SetUp() override {
    install.Have("1.0");
    install.net = &scripted;
  }
  int Run() { return install.Run(plan); }

  Install install;
  ScriptedDownloader scripted;
  const UpdatePlan plan = MakeUpdatePlan(install.files);
};

TEST_F(ScriptedUpdate, OtherErrorCodesCountAsAnAnswerWithVersionZero) {
  constexpr uint32_t kGenericFailure = 0x80004005u;  // E_FAIL
  install.folder.Write("version.new.dat", "1.0");    // left by an earlier run
  // What came with the error matches our marker, but it is not trusted.
  scripted.answers[plan.version_url] = {kGenericFailure, "1.0"};
  scripted.answers[plan.questions_url] = {0, kNewQuestions};
  scripted.answers[plan.puzzle_url] = {0, kNewPuzzles};

  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(scripted.fetched.size(), 3u);
  EXPECT_EQ(install.File("questions.txt"), kNewQuestions);
  EXPECT_EQ(install.File("mps.txt"), kNewPuzzles);
  // No marker came, so ours stays and the next run asks again.
  EXPECT_EQ(install.File("version.current.dat"), "1.0");
  EXPECT_FALSE(install.File("version.new.dat").has_value());
  EXPECT_FALSE(install.LeftTemporaries());
}

TEST_F(ScriptedUpdate, WhatAFailedDownloadWroteNeverReplacesData) {
  scripted.answers[plan.version_url] = {0, "1.1"};
  // Both downloads fail, but one left part of a question file and the other an empty file on disk.
  scripted.answers[plan.questions_url] = {platform::kDownloadFailure, "K:S\r\nNE"};
  scripted.answers[plan.puzzle_url] = {platform::kDownloadFailure, ""};

  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(install.File("questions.txt"), kOldQuestions);
  EXPECT_EQ(install.File("mps.txt"), kOldPuzzles);
  EXPECT_EQ(install.File("version.current.dat"), "1.0");
  // The marker itself arrived whole, so it waits for the next run.
  EXPECT_EQ(install.File("version.new.dat"), "1.1");
  EXPECT_FALSE(install.LeftTemporaries());
}

// The limits hold for every backend: the updater checks what any downloader wrote.
TEST_F(ScriptedUpdate, FilesOverTheirLimitsAreRefused) {
  // Each oversized file is its own limit plus the real contents, so it is over the limit whatever
  // the limit's value. A refused marker stops the data fetches. A refused data file fails only
  // itself, and the current marker stays old.
  const struct {
    const char* name;
    std::string marker;
    std::string questions;
    std::string puzzles;
    bool fetched_data;
    bool questions_replaced;
    bool puzzles_replaced;
  } cases[] = {
      {"marker over its limit", std::string(kMaxMarkerBytes, ' ') + "1.1", kNewQuestions, kNewPuzzles, false,
       false, false},
      {"questions over their limit", "1.1", kNewQuestions + std::string(kMaxQuestionFileBytes, '\n'),
       kNewPuzzles, true, false, true},
      {"puzzles over their limit", "1.1", kNewQuestions, kNewPuzzles + std::string(kMaxPuzzleFileBytes, '\n'),
       true, true, false},
  };
  for (const auto& c : cases) {
    // The fixture carries over between cases. So each case restores the local files, removes the
    // marker the last case left waiting, and clears the fetch list.
    install.Have("1.0");
    install.files.Delete(install.folder / "version.new.dat");
    scripted.fetched.clear();
    scripted.answers[plan.version_url] = {0, c.marker};
    scripted.answers[plan.questions_url] = {0, c.questions};
    scripted.answers[plan.puzzle_url] = {0, c.puzzles};

    EXPECT_EQ(Run(), 1) << c.name;
    EXPECT_EQ(scripted.fetched.size(), c.fetched_data ? 3u : 1u) << c.name;
    EXPECT_EQ(install.File("questions.txt"), c.questions_replaced ? kNewQuestions : kOldQuestions) << c.name;
    EXPECT_EQ(install.File("mps.txt"), c.puzzles_replaced ? kNewPuzzles : kOldPuzzles) << c.name;
    EXPECT_EQ(install.File("version.current.dat"), "1.0") << c.name;
    EXPECT_FALSE(install.LeftTemporaries()) << c.name;
  }
}

TEST_F(ScriptedUpdate, OutOfMemoryStopsTheUpdate) {
  // Out of memory on the marker ends the run: nothing more is fetched and nothing changes.
  scripted.answers[plan.version_url] = {platform::kOutOfMemory, "1.1"};

  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(scripted.fetched.size(), 1u);
  EXPECT_EQ(install.File("questions.txt"), kOldQuestions);
  EXPECT_EQ(install.File("version.current.dat"), "1.0");
  EXPECT_FALSE(install.LeftTemporaries());
}

// The program closes during an update, at each download in turn: from that moment nothing is put
// in place (even a download that then completes), the partial file goes, the rest is not fetched,
// the questions are not loaded, and the updater says it has let go. A data file put in place
// before the close stays; the marker stays old, so the next run fetches both again.
TEST_F(ScriptedUpdate, AnUpdateStoppedMidwayLeavesDataAndMarkerAsTheyWere) {
  const struct {
    const char* name;
    std::string url;
    size_t fetched;
    std::string questions;
  } cases[] = {
      {"during the marker", plan.version_url, 1, kOldQuestions},
      {"during the questions", plan.questions_url, 2, kOldQuestions},
      {"during the puzzles", plan.puzzle_url, 3, kNewQuestions},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    install.Have("1.0");
    scripted.fetched.clear();
    scripted.answers[plan.version_url] = {0, "1.1"};
    scripted.answers[plan.questions_url] = {0, kNewQuestions};
    scripted.answers[plan.puzzle_url] = {0, kNewPuzzles};
    UpdateStop stop;
    scripted.during_url = c.url;
    // stop.Cancel is given the scripted downloader and is called from inside its DownloadToFile.
    scripted.during = [&] { stop.Cancel(scripted); };

    // A stopped run gives 0.
    EXPECT_EQ(install.Run(plan, &stop), 0);
    EXPECT_EQ(scripted.fetched.size(), c.fetched);
    EXPECT_EQ(install.File("questions.txt"), c.questions);
    EXPECT_EQ(install.File("mps.txt"), kOldPuzzles);
    EXPECT_EQ(install.File("version.current.dat"), "1.0");
    EXPECT_FALSE(install.LeftTemporaries());
    EXPECT_FALSE(install.questionsLoaded);
    EXPECT_TRUE(stop.ended());
  }
}

TEST_F(ScriptedUpdate, PartialFilesOfARunCutOffGoAtTheNextRun) {
  // These partial files look like ones left by an earlier run that was cut off.
  for (const char* part : {"version.new.dat.part", "questions.txt.part", "mps.txt.part"})
    install.folder.Write(part, "cut off");
  // The server marker equals the local one, so no data is downloaded, yet the partial files must
  // still go.
  scripted.answers[plan.version_url] = {0, "1.0"};
  UpdateStop stop;

  EXPECT_EQ(install.Run(plan, &stop), 1);
  EXPECT_FALSE(install.LeftTemporaries());
  EXPECT_EQ(install.LoadedAnswer(), "OLD");
  EXPECT_TRUE(stop.ended());
}

TEST(Updater, StartUpdateCheckDisablesButtonsUntilTheWorkIsDone) {
  Install install;
  install.Have("1.0");
  install.Serve(Ok("1.1"));
  std::mutex mutex;
  std::vector<std::string> events;
  // The callbacks may run on the worker thread, so the event list is guarded.
  auto note = [&](const std::string& e) {
    std::lock_guard lock(mutex);
    events.push_back(e);
  };
  // The hooks are, in order, the buttons switch, the question load returning true, and an empty
  // third hook.
  std::thread worker = StartUpdateCheck(install.files, install.downloader, install.threads,
                                        {[&](bool on) { note(on ? "enable" : "disable"); },
                                         [&] {
                                           note("load " + install.File("questions.txt").value_or(""));
                                           return true;
                                         },
                                         {}});
  // Joinable means a worker thread was started.
  ASSERT_TRUE(worker.joinable());
  worker.join();
  // The buttons go off, then back on, then the load runs, already seeing the new question file.
  EXPECT_EQ(events, (std::vector<std::string>{"disable", "enable", "load " + kNewQuestions}));
}

}  // namespace
}  // namespace nimbo
