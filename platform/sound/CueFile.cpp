/*
 * Reads a cue through the file reader, handing on its outcome and bytes together.
 */
#include "platform/sound/CueFile.h"

TCueFile ReadCueFile(const std::string& path) {
  const TFileStart start = ReadRegularFile(path, {MaxCueFileBytes, true});
  TCueFile cue;
  cue.Status = start.Outcome;
  cue.Bytes.assign(start.Bytes.begin(), start.Bytes.end());
  return cue;
}
