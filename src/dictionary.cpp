#include "dictionary.h"

#include <string_view>
#include <utility>

#include "console.h"
#include "queue.h"
#include "sorted_build.h"
#include "walk.h"
#include "word_range.h"

namespace {

// Reads a word and its meaning, each after its prompt, into a new entry of
// `slabs`. Empty when the input ended first. The entry is made only once the
// pair is complete, so input that ends mid-pair makes none.
Link ReadPair(Slabs& slabs, std::string_view word_prompt, std::string_view meaning_prompt) {
  std::string word;
  std::string meaning;
  console::Write(word_prompt);
  if (!console::ReadWord(word)) return Link();
  console::Write(meaning_prompt);
  if (!console::ReadMeaning(meaning)) return Link();
  return slabs.Make(std::move(word), std::move(meaning));
}

// Writes an entry as its word, "->" and its meaning, then `end`. False once
// the output is lost, which stops the listing that writes it.
bool WriteEntry(const NODE& entry, std::string_view end) {
  console::WriteStored(entry.Word);
  console::Write("->");
  console::WriteStored(entry.Meaning);
  console::Write(end);
  return !console::OutputLost();
}

// Writes an entry followed by the blank that separates the one-line listings.
bool WriteEntryAndBlank(const NODE& entry) { return WriteEntry(entry, " "); }

}  // namespace

// Each complete pair joins the run of pairs typed, and when the pairs end the
// run is sorted and built into the tree that hanging each pair in turn from
// the root gives (see sorted_build.h): nothing Create prints depends on the
// tree, so when an entry is hung cannot show in the dialogue. When memory
// runs out while the pairs are read, the new tree and its slab set are
// released on the way out; the run owns nothing.
Tree dictionary::Create() const {
  Tree built;
  EntryChain typed;
  char answer = 'n';
  do {
    Link pn = ReadPair(built.slabs(), "INSERT THE WORD: \n", "ENTER THE MEANING OF THE WORD: \n");
    if (!pn) break;
    typed.Append(std::move(pn));
    console::Write("WOULD YOU LIKE TO CONTINUE(y/n) :");
    if (!console::ReadChar(answer)) break;
  } while (answer == 'y' || answer == 'Y');
  typed.BuildInto(built);
  return built;
}

void dictionary::Add(Tree& pr) const {
  Link pn = ReadPair(pr.slabs(), "ENTER YOUR WORD: \n", "ENTER THE MEANING OF THE WORD:\n");
  if (!pn) return;
  pr.Hang(std::move(pn));
  console::Write("WORD HAS BEEN ADDED IN THE DICTIONARY \n");
}

void dictionary::Update(Tree& pr) const {
  console::Write("ENTER THE WORD YOU WANT TO UPDATE: \n");
  std::string W;
  if (!console::ReadWord(W, StoredWords(pr))) return;
  NODE* pPt = pr.Find(W);
  if (pPt == nullptr) {
    console::Write("WORD COULD NOT BE FOUND \n");
    return;
  }
  console::Write("ENTER THE MEANING OF THE WORD: \n");
  std::string meaning;
  if (!console::ReadMeaning(meaning)) return;
  pPt->Meaning = meaning;
  console::Write("UPDATE THE MEANING OF THE WORD: \n");
}

void dictionary::Delete(Tree& pPt, std::string Data) const {
  switch (pPt.Remove(Data)) {
    case Tree::Removal::kNotFound: console::Write("WORD COULD NOT BE FOUND \n"); break;
    // Only the removal of a leaf confirms without a blank before the line break.
    case Tree::Removal::kLeaf: console::Write("NODE HAS BEEN DELETED\n"); break;
    case Tree::Removal::kInner: console::Write("NODE HAS BEEN DELETED \n"); break;
  }
}

void dictionary::DisplayIna(const NODE* pPt) const { WalkInOrder(pPt, WriteEntryAndBlank); }

void dictionary::DisplayPre(const NODE* pPt) const { WalkPreOrder(pPt, WriteEntryAndBlank); }

void dictionary::DisplayPos(const NODE* pPt) const { WalkPostOrder(pPt, WriteEntryAndBlank); }

void dictionary::Display(const NODE* pr, const NODE* pPt, int lev) const {
  WalkSymmetric<&NODE::ptr, &NODE::tl>(pPt, lev, [pr](const NODE& entry, int level) {
    console::Write("\n");
    if (&entry == pr) {
      console::Write("ROOT->:  ");
    } else {
      console::WriteBlanks(7 * static_cast<std::size_t>(level));
    }
    return WriteEntry(entry, "");
  });
}

void dictionary::DisplayLev(const NODE* pPt) const {
  if (pPt == nullptr) return;
  Queue Obj;
  Obj.Insert(pPt);
  while (Obj.Itisempty() == 0) {
    const NODE* T = Obj.Delete();
    if (!WriteEntry(*T, "\n")) return;
    if (T->tl) Obj.Insert(T->tl.get());
    if (T->ptr) Obj.Insert(T->ptr.get());
  }
}
