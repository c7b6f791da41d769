// The platform behaviour table on the simulated desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <utility>

#include "conformance/fixture.h"
#include "conformance/stuck_input.h"
#include "linux/files.h"
#include "sim/backend.h"

namespace nimbo::conformance {

// Lets gtest print a Case parameter by its name when it names a failing instance.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

namespace {

using platform::WindowHandle;
namespace vk = platform::vk;

// Each window's Client records the mouse buttons and keys it gets into received_, keyed by its
// window's handle, until TakeReceived drains them.
class SimFixture : public Fixture {
 public:
  SimFixture() : files_(std::filesystem::temp_directory_path().string()) {
    // Timers that fire before SetTimerHandler is called are dropped, because handler_ is still
    // empty.
    sim_.timers.on_timer = [this](int id) {
      if (handler_) handler_(id);
    };
  }
  ~SimFixture() override {
    // The folder exists only if TempFolder was called, and it goes with everything made in it.
    if (!temp_.empty()) std::filesystem::remove_all(temp_);
  }

  platform::Platform platform() override { return sim::CreatePlatform(sim_, {.files = &files_}); }

  // clients_ owns each Client, so the pointer the desktop holds stays valid for the fixture's
  // life; the handle is stored only after CreateWindow returns it.
  WindowHandle MakeWindow(const TestWindow& wanted) override {
    auto client = std::make_unique<Client>(*this, wanted.picture);
    sim::WindowAttributes s;
    s.class_name = wanted.class_name;
    s.title = wanted.title;
    s.rect = wanted.rect;
    s.parent = wanted.parent;
    s.client = client.get();
    const WindowHandle w = sim_.desktop.CreateWindow(s);
    client->window = w;
    clients_.push_back(std::move(client));
    return w;
  }
  void Hide(WindowHandle w) override { sim_.desktop.ShowWindow(w, false); }
  void Destroy(WindowHandle w) override { sim_.desktop.DestroyWindow(w); }
  void Minimize(WindowHandle w) override { sim_.desktop.SetMinimized(w, true); }
  // The simulated hand holds the button without a message to any window.
  void HoldPrimaryButton(bool down, Point /*at*/) override {
    // Presses whichever button is primary under the current swap: kRButton when swapped, kLButton
    // otherwise.
    sim_.desktop.SetPhysicalKey(sim_.desktop.ButtonsSwapped() ? vk::kRButton : vk::kLButton, down);
  }
  // operator[] makes an empty entry for a window that got nothing; exchange hands back the list
  // and leaves it empty, so each input is returned once.
  std::vector<Received> TakeReceived(WindowHandle w) override { return std::exchange(received_[w], {}); }
  void SetSwapButtons(bool swapped) override { sim_.desktop.SetSwapButtons(swapped); }
  void SetTimerHandler(std::function<void(int)> handler) override { handler_ = std::move(handler); }
  void LetTimePass(uint32_t ms) override { sim_.clock.Advance(ms); }
  // Input reaches the simulated windows as it is sent; the screen is composed at capture.
  void Settle() override { sim_.timers.PumpMessages(); }
  std::string TempFolder() override {
    if (temp_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "nimbo_conf_XXXXXX").string();
      // mkdtemp fills in the XXXXXX in place, so it needs the mutable buffer; the folder is made
      // once and reused.
      temp_ = mkdtemp(pattern.data());
    }
    return temp_;
  }
  std::string EndlessFile() override { return "/dev/zero"; }

 private:
  struct Client : sim::WindowClient {
    Client(SimFixture& fx, PixelImage picture) : fx(fx), picture(std::move(picture)) {}
    void Paint(PixelImage& canvas) override { canvas = picture; }
    // The desktop hands input to the top-level window's client, in its outer coordinates.
    void OnMouseButton(int button, bool down, Point pt) override {
      fx.received_[window].push_back({false, button, 0, down, pt});
    }
    void OnKey(uint16_t vk, bool down) override { fx.received_[window].push_back({true, 0, vk, down, {}}); }
    SimFixture& fx;
    PixelImage picture;
    WindowHandle window = platform::kNoWindow;
  };

  sim::SimBackend sim_;
  linux_backend::RealFiles files_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::map<WindowHandle, std::vector<Received>> received_;
  std::function<void(int)> handler_;
  std::string temp_;
};

class SimConformance : public ::testing::TestWithParam<Case> {};

TEST_P(SimConformance, Behaves) {
  Outcome outcome;
  SimFixture fixture;
  // Every case gets a fixture of its own, so windows, timers and received input never carry over
  // between cases.
  GetParam().run(fixture, outcome);
  for (const std::string& f : outcome.failures) ADD_FAILURE() << f;
  EXPECT_TRUE(outcome.notes.empty()) << "the simulated desktop checks every behaviour";
}

// Each Case becomes its own test, named by Case::name, so those names must be valid gtest test
// names.
INSTANTIATE_TEST_SUITE_P(Platform, SimConformance, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

TEST(SimStuckInput, NoFaultAtAnyPointLeavesAButtonOrKeyDown) {
  int runs = 0;
  // The simulated desktop keeps no key state outside the backend, so no HeldElsewhere check is
  // passed.
  RunStuckInput([] { return std::make_unique<SimFixture>(); }, {},
                [&runs](const std::string& run, const Outcome& outcome) {
                  ++runs;
                  for (const std::string& f : outcome.failures) ADD_FAILURE() << run << ": " << f;
                });
  // Runs come to five faults times each scenario's input-call count, so more than 40 needs the two
  // scenarios to make at least nine calls between them.
  EXPECT_GT(runs, 40);
}

}  // namespace
}  // namespace nimbo::conformance
