#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

class TForm;

// The program-wide application object: the main window, the event loop, and what the
// program knows about its own file. A QApplication must exist before it.
class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Creates a window; the first one created becomes the main window. The application owns it.
  template <class F>
  void CreateForm(F*& reference) {
    auto form = std::make_unique<F>();
    reference = form.get();
    Adopt(std::move(form));
  }
  // Shows the main window and runs the event loop until it closes.
  int Run();
  // Handles every event that is waiting, then returns.
  void ProcessMessages();
  // Sleeps until an event arrives or the time runs out, and handles what came.
  void WaitForMessages(std::uint32_t milliseconds);
  bool Terminated() const { return FTerminated; }
  void Terminate();

  // The error display: reports an error that escaped an event handler.
  void ShowException(const std::exception& error);

  TForm* MainForm() const { return FMainForm; }
  // Full path of the running program file, with every symbolic link resolved.
  std::string ExeName() const;
  // Tests run a window as if the program file sat in a folder of their own, so each finds
  // its own data files there; an empty path returns to the real program file.
  void SetExeNameForTests(std::string path) { FExeNameForTests = std::move(path); }
  // The program file's name cut at its first '.', first character kept, further letters lower.
  std::string Title() const;

 private:
  void Adopt(std::unique_ptr<TForm> form);

  std::vector<std::unique_ptr<TForm>> FForms;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  std::string FExeNameForTests;
};

extern TApplication* Application;

// The title rule on its own, for any program file path. Without a path (the program file cannot
// be found) it takes the name the program started by.
std::string ProgramTitle(const std::string& exePath);
