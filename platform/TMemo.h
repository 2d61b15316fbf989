#pragma once

#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "platform/Colors.h"
#include "platform/Control.h"
#include "platform/Font.h"

// A multi-line text box the player may type into; it word-wraps and shows no scroll bars.
class TMemo : public QPlainTextEdit, public TControl {
 public:
  TMemo(TComponent* owner, std::string name);

  void Clear();
  // Replaces the lines with those of a file, split at CR, LF or CR LF. Bytes that are not
  // UTF-8 show as their Windows-1252 characters. Throws EFOpenError when the file cannot be
  // read.
  void LoadFromFile(const std::string& path);
  // The lines as UTF-8.
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);
  void SetColor(TColor color);
  void SetFont(const TFont& font);
};
