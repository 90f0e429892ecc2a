// The benchmark's floor: the program's dialogue with no store at all.
//
//   floor EXPECTED
//
// reads a session on standard input exactly as the program does, token by
// token through the program's own console layer, and writes the same bytes
// through it. Every prompt and confirmation that does not depend on the
// tree is its own; the answers that do (whether a word was found, which
// form a deletion's confirmation takes, a listing's text) are copied from
// EXPECTED, the program's own output for the session. So its time is what
// any program that reads and prints this dialogue must spend: the floor
// under the program's time.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "console.h"
#include "menu.h"

namespace {

// The program's output, and how much of it has been written so far. As the
// menu loop's dialogue, it reads through the console and writes the
// program's own bytes at this place.
class Expected : public console::Dialogue {
 public:
  explicit Expected(std::string_view bytes) : bytes_(bytes) {}

  // Writes `text`, the program's own bytes at this place.
  void Write(std::string_view text) {
    console::Write(text);
    at_ += text.size();
  }
  // Whether the program's output goes on with `text` here.
  bool Next(std::string_view text) const { return bytes_.substr(at_, text.size()) == text; }
  // Writes the program's output from here up to `end`, exclusive, or to its
  // end when `end` does not follow.
  void CopyUpTo(std::string_view end) {
    const std::size_t found = bytes_.find(end, at_);
    Write(
        bytes_.substr(at_, found == std::string_view::npos ? std::string_view::npos : found - at_));
  }
  // Writes the program's output up to and with the next line break.
  void CopyLine() {
    const std::size_t found = bytes_.find('\n', at_);
    Write(bytes_.substr(
        at_, found == std::string_view::npos ? std::string_view::npos : found + 1 - at_));
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

void Build(Expected& out) {
  std::string word;
  std::string meaning;
  char answer = 'n';
  do {
    out.Write("INSERT THE WORD: \n");
    if (!console::ReadWord(word)) break;
    out.Write("ENTER THE MEANING OF THE WORD: \n");
    if (!console::ReadMeaning(meaning)) break;
    out.Write("WOULD YOU LIKE TO CONTINUE(y/n) :");
    if (!console::ReadChar(answer)) break;
  } while (answer == 'y' || answer == 'Y');
}

void Add(Expected& out) {
  std::string word;
  std::string meaning;
  out.Write("ENTER YOUR WORD: \n");
  if (!console::ReadWord(word)) return;
  out.Write("ENTER THE MEANING OF THE WORD:\n");
  if (!console::ReadMeaning(meaning)) return;
  out.Write("WORD HAS BEEN ADDED IN THE DICTIONARY \n");
}

void Update(Expected& out) {
  std::string word;
  out.Write("ENTER THE WORD YOU WANT TO UPDATE: \n");
  if (!console::ReadWord(word)) return;
  constexpr std::string_view kNotFound = "WORD COULD NOT BE FOUND \n";
  if (out.Next(kNotFound)) {
    out.Write(kNotFound);
    return;
  }
  out.Write("ENTER THE MEANING OF THE WORD: \n");
  std::string meaning;
  if (!console::ReadMeaning(meaning)) return;
  out.Write("UPDATE THE MEANING OF THE WORD: \n");
}

void Delete(Expected& out) {
  std::string word;
  out.Write("ENTER THE WORD YOU WANT TO DELETE: ");
  if (console::ReadWord(word)) out.CopyLine();
}

int Run(Expected& out) {
  console::Prepare();
  MenuLoop(out, [&out](int i) {
    switch (i) {
      case 1: Build(out); break;
      case 2: Add(out); break;
      case 3: Update(out); break;
      case 4: Delete(out); break;
      default:
        if (IsListing(i)) out.CopyUpTo(kContinuePrompt);
        break;
    }
  });
  return console::Finish();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: floor EXPECTED\n");
    return 2;
  }
  const int file = open(argv[1], O_RDONLY);
  struct stat status {};
  if (file < 0 || fstat(file, &status) != 0) {
    std::perror("floor: open");
    return 2;
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  // Mapped whole at once, rather than a page at a time as it is read.
  void* bytes =
      size == 0 ? nullptr : mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0);
  if (bytes == MAP_FAILED) {
    std::perror("floor: mmap");
    return 2;
  }
  Expected out(std::string_view(static_cast<const char*>(bytes), size));
  return Run(out);
}
