#include "dictionary.h"

#include <utility>

#include "builder.h"
#include "console.h"
#include "queue.h"
#include "walk.h"
#include "word_range.h"

namespace {

using Link = std::unique_ptr<node>;

// The link that holds the first entry on the search path whose word equals
// `key` (the copy nearest the root), or the empty link where the search fell
// off when the word is not stored.
Link& LinkOfWord(Link& root, const std::string& key) {
  Link* link = &root;
  while (*link && (*link)->Word != key) link = &SideFor(**link, key);
  return *link;
}

// Reads a word and its meaning, each after its prompt, into a new entry.
// Null when the input ended first. The entry is allocated only once the pair
// is complete, so input that ends mid-pair allocates nothing.
std::unique_ptr<node> ReadPair(std::string_view word_prompt, std::string_view meaning_prompt) {
  std::string word;
  std::string meaning;
  console::Write(word_prompt);
  if (!console::ReadToken(word)) return nullptr;
  console::Write(meaning_prompt);
  if (!console::ReadToken(meaning)) return nullptr;
  auto pn = std::make_unique<node>();
  pn->Word = std::move(word);
  pn->Meaning = std::move(meaning);
  return pn;
}

// Writes an entry as its word, "->" and its meaning.
void WriteEntry(const node& entry) {
  console::WriteTyped(entry.Word);
  console::Write("->");
  console::WriteTyped(entry.Meaning);
}

// Writes an entry followed by the blank that separates the one-line listings;
// false once the output is lost, which stops the listing.
bool WriteEntryAndBlank(const node& entry) {
  WriteEntry(entry);
  console::Write(" ");
  return !console::OutputLost();
}

}  // namespace

// Each complete pair goes to a builder, which hangs it where a walk from the
// root would, though perhaps later, in a batch: nothing Create prints depends
// on the tree, so when an entry is hung cannot show in the dialogue.
std::unique_ptr<NODE> dictionary::Create() const {
  TreeBuilder builder;
  char answer = 'n';
  do {
    std::unique_ptr<node> pn = ReadPair("INSERT THE WORD: \n", "ENTER THE MEANING OF THE WORD: \n");
    if (!pn) break;
    builder.Take(std::move(pn));
    console::Write("WOULD YOU LIKE TO CONTINUE(y/n) :");
    if (!console::ReadChar(answer)) break;
  } while (answer == 'y' || answer == 'Y');
  return builder.Finish();
}

void dictionary::Add(std::unique_ptr<NODE>& pr) const {
  std::unique_ptr<node> pn = ReadPair("ENTER YOUR WORD: \n", "ENTER THE MEANING OF THE WORD:\n");
  if (!pn) return;
  Link& place = EmptyLinkFor(pr, pn->Word);
  place = std::move(pn);
  console::Write("WORD HAS BEEN ADDED IN THE DICTIONARY \n");
}

void dictionary::Update(std::unique_ptr<NODE>& pr) const {
  console::Write("ENTER THE WORD YOU WANT TO UPDATE: \n");
  std::string W;
  if (!console::ReadToken(W, StoredWords(pr.get()))) return;
  NODE* pPt = LinkOfWord(pr, W).get();
  if (pPt == nullptr) {
    console::Write("WORD COULD NOT BE FOUND \n");
    return;
  }
  console::Write("ENTER THE MEANING OF THE WORD: \n");
  std::string meaning;
  if (!console::ReadToken(meaning)) return;
  pPt->Meaning = std::move(meaning);
  console::Write("UPDATE THE MEANING OF THE WORD: \n");
}

void dictionary::Delete(std::unique_ptr<NODE>& pPt, std::string Data) const {
  Link& found = LinkOfWord(pPt, Data);
  if (!found) {
    console::Write("WORD COULD NOT BE FOUND \n");
    return;
  }
  // Each case below frees exactly one entry; assigning to a link frees the
  // entry it held, after the replacement has been taken out of it.
  const bool leaf = !found->tl && !found->ptr;
  if (leaf) {
    found.reset();
  } else if (!found->tl) {
    found = std::move(found->ptr);
  } else if (!found->ptr) {
    found = std::move(found->tl);
  } else {
    // The successor, the least entry of the greater side, gives its word and
    // meaning to the entry that stays; its own greater side takes its place.
    Link* successor = &found->ptr;
    while ((*successor)->tl) successor = &(*successor)->tl;
    found->Word = std::move((*successor)->Word);
    found->Meaning = std::move((*successor)->Meaning);
    *successor = std::move((*successor)->ptr);
  }
  // Only the removal of a leaf confirms without a blank before the line break.
  console::Write(leaf ? "NODE HAS BEEN DELETED\n" : "NODE HAS BEEN DELETED \n");
}

void dictionary::DisplayIna(const NODE* pPt) const { WalkInOrder(pPt, WriteEntryAndBlank); }

void dictionary::DisplayPre(const NODE* pPt) const { WalkPreOrder(pPt, WriteEntryAndBlank); }

void dictionary::DisplayPos(const NODE* pPt) const { WalkPostOrder(pPt, WriteEntryAndBlank); }

void dictionary::Display(const NODE* pr, const NODE* pPt, int lev) const {
  WalkSymmetric<&node::ptr, &node::tl>(pPt, lev, [pr](const node& entry, int level) {
    console::Write("\n");
    if (&entry == pr) {
      console::Write("ROOT->:  ");
    } else {
      console::WriteBlanks(7 * static_cast<std::size_t>(level));
    }
    WriteEntry(entry);
    return !console::OutputLost();
  });
}

void dictionary::DisplayLev(const NODE* pPt) const {
  if (pPt == nullptr) return;
  Queue Obj;
  Obj.Insert(pPt);
  while (Obj.Itisempty() == 0 && !console::OutputLost()) {
    const NODE* T = Obj.Delete();
    WriteEntry(*T);
    console::Write("\n");
    if (T->tl) Obj.Insert(T->tl.get());
    if (T->ptr) Obj.Insert(T->ptr.get());
  }
}
