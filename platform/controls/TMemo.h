#pragma once

#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "platform/base/Colors.h"
#include "platform/base/Font.h"
#include "platform/controls/Control.h"

// A multi-line text box the player may type into; it word-wraps and shows no scroll bars.
class TMemo : public QPlainTextEdit, public TControl {
 public:
  TMemo(TComponent* owner, std::string name);

  void Clear();
  // Replaces the lines with those of a file, split at CR, LF or CR LF. Bytes that are not
  // UTF-8 show as their Windows-1252 characters. Only the file's first 64 KiB are read, and of
  // those the first 100 lines shown, each cut after 500 characters; a line or paragraph
  // separator inside a line shows as a space. Throws EFOpenError when the file cannot be read
  // (it is missing, or no regular file), naming the file as the player knows it
  // (platform/files/ShownPath.h).
  void LoadFromFile(const std::string& path);
  // The lines as UTF-8.
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);
  void SetColor(TColor color);
  void SetFont(const TFont& font);
};
