/*
 * Loads a script, drops the lines that cannot do anything, splits the rest into token records,
 * links THEN and ELSE to their IF, and runs the records. Step first repeats a command that is
 * still pending; otherwise it runs the line at GameState.ScriptPC and then adds one. Jumps
 * therefore store the target line itself, and running goes on with the line after it. Language
 * words are handled in ExecuteLine, other words by operations the host has registered. Lines,
 * their sources and the records share one index, which filtering and appending must keep in step.
 */
#include "adventure/Ycript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "framework/StgLoaders.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"

namespace {

// The order must match kKeywords, because KeywordOf casts the index of the word it finds to this
// type. None stands after the last word.
enum class TKeyword {
  If, Then, Else, EndIf, Goto, End, Set, Add, Switch, Case, EndCase,
  Inc, Dec, Mul, Div, Mod, EndSwitch, HAppend, SetV, Gosub, Return, SAppend, None
};

constexpr std::array<std::string_view, 22> kKeywords = {
    "IF",  "THEN", "ELSE", "ENDIF", "GOTO", "END",       "SET",     "ADD",   "SWITCH", "CASE",   "ENDCASE",
    "INC", "DEC",  "MUL",  "DIV",   "MOD",  "ENDSWITCH", "HAPPEND", "SET_V", "GOSUB",  "RETURN", "SAMPEND"};

TKeyword KeywordOf(std::string_view word) {
  // The comparison is exact, so the word must already be in capitals, as SplitLine leaves token 0.
  for (std::size_t k = 0; k < kKeywords.size(); ++k)
    if (kKeywords[k] == word) return static_cast<TKeyword>(k);
  return TKeyword::None;
}

// Equal ignoring ASCII letter case; double-byte characters compare as they stand.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    // Goes by whole characters, because the trail byte of a double-byte character can have the
    // value of an ASCII letter and must not be case-folded.
    std::size_t n = SjisCharLen(a, i);
    if (n == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
    } else if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
    i += n;
  }
  return true;
}

// Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
// Shift-JIS text would be trimmed away as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

bool Contains(std::string_view hay, std::string_view needle) { return SjisFind(hay, needle) != std::string::npos; }

// A decimal integer, or 0 with a log line: a script with a bad number goes on.
bool IsInt(std::string_view s, int32_t v) { return v != 0 || StrToIntDef(s, 1) != 1; }

// A result of 0 is ambiguous, so IsInt parses again with 1 as the default: "0" still gives 0 and
// passes, while "abc" gives 1 and is logged.
int32_t ReadInt(std::string_view s) {
  int32_t v = StrToIntDef(s, 0);
  if (!IsInt(s, v)) DebugLog("Err:Not a number \"" + std::string(s) + "\"");
  return v;
}

// Keeps the low 32 bits, so 2147483648 becomes -2147483648. Going through unsigned types avoids
// signed overflow.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// The variable after the first "#" of the token; -1, logged, when out of range.
int VarIndex(std::string_view token) {
  std::size_t at = SjisFind(token, "#");
  if (at == std::string::npos) return -1;
  std::string_view digits = token.substr(at + 1);
  int32_t n = StrToIntDef(digits, 0);
  // A token without "#" has already left with -1 and no log line. From here "#1299" is the last
  // variable accepted; "#1300", "#-1" and "#x" are logged.
  if (!IsInt(digits, n) || n < 0 || n >= kGameVarCount) {
    DebugLog("Err:No variable " + std::string(token));
    return -1;
  }
  return n;
}

int32_t ReadVar(std::string_view token) {
  int n = VarIndex(token);
  return n < 0 ? 0 : GameVars[n];
}

void StoreVar(std::string_view dest, int32_t v) {
  if (!Contains(dest, "#")) return;
  int n = VarIndex(dest);
  if (n >= 0) GameVars[n] = v;
}

}  // namespace

void TYcriptOperation::Execute(const TYcriptLine& ALine) {
  // a pending command runs again on its own copy
  if (&ALine != &Line)
    for (int i = 0; i < 8; ++i) Line.Tokens[i] = ALine.Tokens[i];
  // The command counts as pending before its handler runs. Unless the handler calls Finish, Step
  // calls it again instead of going on to the next line.
  if (StepNo == -1) StepNo = 0;
  if (OnExecute) OnExecute(Host, ALine);
}

void TYcriptOperation::Finish() {
  StepNo = -1;
  SubStep = 0;
  LoadedFromSave = 0;
}

// The records are allocated once at full size, so an index below LineCount() is valid even while
// the lines are being changed.
TYcript::TYcript() : Records(kScriptLineCount) { place_.Script = this; }

TYcript::~TYcript() = default;

int TYcript::LineCount() const {
  if (!Lines) return 0;
  int n = Lines->Count();
  // Lines can be longer than the records until FilterLines cuts it, so the count is capped here.
  return n < kScriptLineCount ? n : kScriptLineCount;
}

// There are three ways through: a trusted, unchanged stamp reuses the last preparation without
// reading; a file that reads the same reuses it too; anything else is prepared anew and kept for
// next time.
void TYcript::LoadScript(std::string_view FileName) {
  GameState.ScriptPC = 0;
  if (!Lines) return;
  // Records from resultsEnd_ on hold no true IF result, so clearing can stop there.
  for (std::size_t i = 0; i < resultsEnd_; ++i) Records[i].IfResult = 0;
  resultsEnd_ = 0;
  TPrepared& p = prepared_;
  auto reuse = [&] {
    // The lines differ from the prepared ones when, for example, an ADD has appended to them
    // since; comparing first spares the copy when they do not.
    if (Lines->Strings != p.Lines) Lines->Strings = p.Lines;
    sourceFiles_.assign(1, std::string(FileName));
    sources_ = p.Sources;
    // the records as prepared, unless something has prepared others since
    if (p.RecordsAt != recordsWritten_) std::copy(p.Records.begin(), p.Records.end(), Records.begin());
    // The counter is noted, not raised: while it stays the same, the next load knows the records
    // are still these and skips the copy.
    p.RecordsAt = recordsWritten_;
    DebugLog("PrepareHighSearch is " + std::to_string(Lines->Count()));
  };
  TStgStringList file;
  file.Folder = Folder;
  file.Storage = Storage;
  // the main script is loaded at every hook: while its file is the one read, it is not read again
  const TResourceStamp stamp = StampResource(Folder, file.Source(), FileName);
  // The filter keeps lines by the names of the registered commands, so a preparation made with
  // another number of commands is not reused.
  const bool prepared = p.Valid && p.CommandCount == Commands.size();
  if (prepared && stamp.Trusted() && p.Stamp == stamp && p.Name == FileName) {
    reuse();
    return;
  }
  file.LoadFromStg(FileName);
  // Name and stamp are renewed even if the text proves unchanged, so that the next load can take
  // the shorter way.
  p.Name = std::string(FileName);
  p.Stamp = stamp;
  if (prepared && p.Read == file.Strings) {
    reuse();
    return;
  }
  // Must be copied before AppendLines, which moves the strings out of the list.
  p.Read = file.Strings;
  ClearLines();
  AppendLines(FileName, file.Strings);
  PrepareHighSearch();
  p.Valid = true;
  p.CommandCount = Commands.size();
  // Taken after PrepareHighSearch, so the kept copy holds the filtered lines that match the
  // records.
  p.Lines = Lines->Strings;
  p.Sources = sources_;
  p.Records.assign(Records.begin(), Records.begin() + LineCount());
  p.RecordsAt = recordsWritten_;
}

void TYcript::ClearLines() {
  if (Lines) Lines->Clear();
  sourceFiles_.clear();
  sources_.clear();
}

void TYcript::AppendLines(std::string_view FileName, std::vector<std::string>& From) {
  if (!Lines) return;
  // If the host has set lines itself, they have no sources yet. Placeholders without a file fill
  // the gap, so that the entries added below land at the index of their line.
  if (sources_.size() != Lines->Strings.size()) sources_.assign(Lines->Strings.size(), TSource{-1, 0});
  const auto file = static_cast<int32_t>(sourceFiles_.size());
  sourceFiles_.emplace_back(FileName);
  for (std::size_t i = 0; i < From.size(); ++i) {
    std::string& s = From[i];
    // With the leading blanks gone, FilterLines can recognise a comment by "//" at position 0.
    s.erase(0, s.size() - TrimLeft(s).size());
    const auto line = static_cast<int32_t>(i + 1);
    // blanks are never trail bytes: a lead byte before them is as cut as one at the end
    std::string_view text = s;
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    std::size_t last = 0;
    // Walks from the front, because a byte alone does not tell whether it is a lead or a trail
    // byte.
    for (std::size_t k = 0; k < text.size(); k += SjisCharLen(text, k)) last = k;
    if (!text.empty() && last + 1 == text.size() && IsSjisLead(static_cast<unsigned char>(text[last]))) {
      // a cut double-byte character would turn the line's last word into another
      DebugLog("Err:" + std::string(FileName) + " line " + std::to_string(line) +
               " ends in a lead byte without its trail byte; dropped");
      s.erase(last, 1);
    }
    Lines->Add(std::move(s));
    sources_.push_back({file, line});
  }
}

void TYcript::TPlace::AppendPlace(std::string& out) const {
  const auto& src = Script->sources_;
  if (Record < 0 || static_cast<std::size_t>(Record) >= src.size()) {
    out += "script";
    return;
  }
  const TSource& at = src[static_cast<std::size_t>(Record)];
  if (at.File >= 0) {
    out += Script->sourceFiles_[static_cast<std::size_t>(at.File)];
    out += ' ';
  }
  out += "line ";
  out += std::to_string(at.Line);
}

std::string TYcript::PlaceOf(int Record) const {
  TPlace at;
  at.Script = this;
  at.Record = Record;
  std::string out;
  at.AppendPlace(out);
  return out;
}

void TYcript::FilterLines() {
  // kept lines move down in one pass, in their order
  std::vector<std::string>& all = Lines->Strings;
  if (sources_.size() != all.size()) {
    // lines the host set itself: numbered as they stand
    sources_.resize(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) sources_[i] = {-1, static_cast<int32_t>(i + 1)};
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::string up = SjisUpper(all[i]);
    // A comment goes, and a line with a colon anywhere stays, which keeps the labels. Any other
    // line must contain a keyword or command name somewhere, even inside a longer word. This is
    // only a coarse screen; ExecuteLine looks at the exact first token.
    bool keep = up.rfind("//", 0) != 0;
    if (keep && !Contains(up, ":")) {
      keep = false;
      for (std::string_view k : kKeywords) keep = keep || Contains(up, k);
      for (const TNamedOp& c : Commands) keep = keep || Contains(up, c.Name);
    }
    if (keep) {
      // The source moves first, because the swap below raises kept.
      sources_[kept] = sources_[i];
      std::swap(all[kept++], all[i]);
    }
  }
  all.resize(kept);
  sources_.resize(kept);
  DebugLog("PrepareHighSearch is " + std::to_string(Lines->Count()));
  // This cut is what keeps Records[i] in range in PrepareHighSearch, which goes up to
  // Lines->Count().
  if (Lines->Count() > kScriptLineCount) {
    DebugLog("Err:Script longer than " + std::to_string(kScriptLineCount) + " lines, the rest dropped");
    Lines->Strings.resize(kScriptLineCount);
    sources_.resize(kScriptLineCount);
  }
}

void TYcript::PrepareHighSearch() {
  if (!Lines) return;
  // Tells LoadScript that its kept records no longer match those in Records.
  ++recordsWritten_;
  FilterLines();
  // errors name the line being read; an ADD's own line is named again after
  const int running = place_.Record;
  TScopedDebugPlace where(&place_);
  for (int i = 0; i < Lines->Count(); ++i) {
    place_.Record = i;
    SplitLine((*Lines)[i], Records[i]);
  }
  // Neither splitting nor linking touches IfResult, so the result of an IF that has run survives
  // an ADD between it and its ELSE.
  LinkIfs();
  place_.Record = running;
}

void TYcript::SplitLine(std::string_view Text, TYcriptLine& Line) {
  int taken = 0;
  std::size_t start = 0;
  auto take = [&](std::string_view t) {
    t = Trim(t);
    if (t.size() > 64) DebugLog("Err:Token cut to 64 bytes: " + std::string(t));
    Line.Tokens[taken++].Assign(t);
  };
  for (std::size_t i = 0; i < Text.size(); i += SjisCharLen(Text, i)) {
    if (Text[i] != ' ') continue;
    // Each space ends a token, so two in a row leave an empty one. When the line has too many
    // words, start still moves on, and the last place receives what follows the line's last space;
    // the words between are dropped.
    if (taken < kYcriptTokens - 1) take(Text.substr(start, i - start));
    start = i + 1;
  }
  take(Text.substr(start));
  // The record may still hold the tokens of an earlier line.
  for (int k = taken; k < kYcriptTokens; ++k) Line.Tokens[k].Clear();
  // Only the first token is upper-cased. This includes labels, so ":start" is stored as ":START"
  // and FindLabel has to ignore case.
  Line.Tokens[0].Assign(SjisUpper(Line.Token(0)));
}

void TYcript::LinkIfs() {
  int32_t stack[kYcriptIfDepth + 1] = {};
  int level = 0;
  for (int i = 0; i < LineCount(); ++i) {
    place_.Record = i;
    TYcriptLine& r = Records[i];
    r.IfLink = -1;
    switch (KeywordOf(r.Token(0))) {
      case TKeyword::If:
        ++level;
        // A deeper IF is still counted, so that the ENDIFs pair up, but not stored; its THEN and
        // ELSE keep the link -1. Levels start at 1, hence the extra stack entry.
        if (level <= kYcriptIfDepth) {
          stack[level] = i;
        } else {
          DebugLog("Err:IF nested deeper than 8");
        }
        break;
      case TKeyword::Then:
      case TKeyword::Else:
        if (level >= 1 && level <= kYcriptIfDepth) {
          r.IfLink = stack[level];
        } else {
          DebugLog("Err:" + std::string(r.Token(0)) + " without its IF");
        }
        break;
      case TKeyword::EndIf:
        if (level > 0) {
          --level;
        } else {
          DebugLog("Err:ENDIF without IF");
        }
        break;
      default:
        break;
    }
    // An IF, its THEN and its ELSE carry the level the IF opens, its ENDIF one less. For an IF
    // inside another the levels run 1, 2, 1, 0 over IF, IF, ENDIF, ENDIF; the jumps in ExecuteLine
    // rely on this.
    r.IfLevel = level;
  }
}

// Both arrays must hold as many entries as Records. Any of the results may be set, so the next
// load has to clear them all. The links are taken as they come, and ExecuteLine checks their range
// before using one.
void TYcript::TakeIfData(const int32_t* Links, const uint8_t* Results) {
  ++recordsWritten_;
  for (std::size_t i = 0; i < Records.size(); ++i) {
    Records[i].IfLink = Links[i];
    Records[i].IfResult = Results[i];
  }
  resultsEnd_ = Records.size();
}

void TYcript::SetValue(std::string_view Dest, int32_t Value) { StoreVar(Dest, Value); }

// False means a language line has run and the caller may go straight on. True follows a command, a
// label, an unknown word or the end of the script.
bool TYcript::Step() {
  if (CurrentOp && CurrentOp->StepNo != -1) {
    // ScriptPC has already moved past the pending command, so messages take the line from
    // opRecord_.
    place_.Record = opRecord_;
    TScopedDebugPlace where(&place_);
    CurrentOp->Execute(CurrentOp->Line);
    return true;
  }
  if (GameState.ScriptPC < 0) {
    DebugLog("Err:Script position " + std::to_string(GameState.ScriptPC) + " before the start");
    GameState.ScriptPC = 0;
  }
  if (GameState.ScriptPC < LineCount()) {
    DebugLog((*Lines)[GameState.ScriptPC]);
    bool stop = RunLine(GameState.ScriptPC);
    // A jump to a label at 20 goes on at 21. END sets the line count and this adds one more, which
    // is still past the end, so later steps keep calling OnEnd.
    ++GameState.ScriptPC;
    return stop;
  }
  if (OnEnd) OnEnd(this);
  return true;
}

// Record must be below LineCount(); it is not checked here.
bool TYcript::RunLine(int Record) {
  place_.Record = Record;
  opRecord_ = Record;
  TScopedDebugPlace where(&place_);
  return ExecuteLine(Records[Record]);
}

int TYcript::FindLabel(std::string_view Name) const {
  for (int i = 0; i < LineCount(); ++i) {
    std::string_view t = Records[i].Token(0);
    // The first match wins, so a label in the main script hides one of the same name in a script
    // added after it.
    if (t.size() == Name.size() + 1 && t[0] == ':' && SameName(t.substr(1), Name)) return i;
  }
  DebugLog("Err:No label :" + std::string(Name));
  return -1;
}

void TYcript::JumpTo(int Line, std::string_view Missing) {
  if (Line >= 0) {
    GameState.ScriptPC = Line;
    return;
  }
  DebugLog("Err:No " + std::string(Missing) + " after this line, the script ends");
  GameState.ScriptPC = LineCount();
}

void TYcript::Set(std::string_view Dest, std::string_view Value) {
  // Takes one number or one variable and no sum: "#3+1" is logged as no variable and stores 0.
  StoreVar(Dest, Contains(Value, "#") ? ReadVar(Value) : ReadInt(Value));
}

void TYcript::Arith(const TYcriptLine& Line, int Kind) {
  int32_t a = GetValue(Line.Token(1));
  // INC and DEC without a second token step by 1; the other kinds read the missing token as 0.
  int32_t b = Line.Token(2).empty() && Kind <= 1 ? 1 : GetValue(Line.Token(2));
  // This start value stands when DIV or MOD meets a zero: 7 divided by 0 stays 7.
  int64_t r = a;
  switch (Kind) {
    case 0: r = int64_t{a} + b; break;
    case 1: r = int64_t{a} - b; break;
    case 2: r = int64_t{a} * b; break;
    case 3: if (b != 0) r = int64_t{a} / b; break;
    case 4: if (b != 0) r = int64_t{a} % b; break;
  }
  StoreVar(Line.Token(1), Wrap(r));
}

void TYcript::Add(std::string_view FileName) {
  // Without a host hook, or when the hook refuses the name, ADD does nothing.
  if (!Lines || !OnAdd || !OnAdd(FileName)) return;
  TStgStringList file;
  file.Folder = Folder;
  file.Storage = Storage;
  file.LoadFromStg(FileName);
  DebugLog(std::to_string(file.Count()) + " is Add");
  AppendLines(FileName, file.Strings);
  // Lines that passed the filter before pass it again and the new ones come after them, so
  // ScriptPC still points at the ADD line.
  PrepareHighSearch();
}

bool TYcript::ExecuteLine(TYcriptLine& Line) {
  int32_t& pc = GameState.ScriptPC;
  const int count = LineCount();
  // the first later line that `match` accepts, -1 when none
  auto scan = [&](auto match) {
    for (int j = pc + 1; j < count; ++j)
      if (match(Records[j])) return j;
    return -1;
  };
  // THEN and ELSE compare with their IF's result; one without its IF does nothing
  auto ifResultIs = [&](const TYcriptLine& r, uint8_t v) {
    return r.IfLink >= 0 && r.IfLink < count && Records[r.IfLink].IfResult == v;
  };
  switch (KeywordOf(Line.Token(0))) {
    case TKeyword::If: {
      bool all = true;
      // The token is checked before "&& all", so later conditions are still evaluated, and bad
      // ones logged, after one has failed. Empty tokens count as true.
      for (int k = 1; k < kYcriptTokens; ++k) all = CheckCondition(Line.Token(k)) && all;
      Line.IfResult = all ? 1 : 0;
      // Only a true result needs clearing later: an IF at record 4 raises the end to at least 5.
      if (all && &Line >= Records.data() && &Line < Records.data() + Records.size())
        resultsEnd_ = std::max(resultsEnd_, static_cast<std::size_t>(&Line - Records.data()) + 1);
      return false;
    }
    case TKeyword::Then:
      // With IF at 10, THEN at 11, ELSE at 14 and ENDIF at 17, a false result jumps to 14 and goes
      // on at 15. A true one runs 12 and 13, and then ELSE jumps to 17.
      if (ifResultIs(Line, 0)) {
        int level = Line.IfLevel;
        JumpTo(scan([level](const TYcriptLine& r) {
                 return (r.Token(0) == "ELSE" && r.IfLevel == level) || (r.Token(0) == "ENDIF" && r.IfLevel == level - 1);
               }),
               "ELSE or ENDIF");
      }
      return false;
    case TKeyword::Else:
      if (ifResultIs(Line, 1)) {
        int level = Line.IfLevel;
        JumpTo(scan([level](const TYcriptLine& r) { return r.Token(0) == "ENDIF" && r.IfLevel == level - 1; }),
               "ENDIF");
      }
      return false;
    case TKeyword::Goto: {
      int target = FindLabel(Line.Token(1));
      // With an unknown label the script goes on with the next line.
      if (target < 0) return false;
      pc = target;
      SkipScene = 0;
      // The label is taken from its record, so the case used in the GOTO does not matter. The
      // first visit only notes it; a later one sets SkipScene if the option is on.
      std::string_view label = Records[target].Token(0);
      if (VisitedLabels.IndexOf(label) < 0) {
        VisitedLabels.Add(std::string(label));
      } else if (ConfigData.SkipSeenScenes == 1) {
        SkipScene = 1;
      }
      return false;
    }
    case TKeyword::End:
      pc = count;
      return false;
    case TKeyword::Set:
    case TKeyword::SetV:
      // Token 2 is passed over: in "SET #5 = 10" it is the equals sign.
      Set(Line.Token(1), Line.Token(3));
      return false;
    case TKeyword::Add:
      Add(Line.Token(1));
      return false;
    case TKeyword::Switch: {
      int32_t v = GetValue(Line.Token(1));
      GameState.SwitchValue = v;
      // Landing on a CASE skips its own test, since Step goes on after it. The first ENDSWITCH
      // ends the search, so an inner SWITCH is not told apart.
      JumpTo(scan([v](const TYcriptLine& r) {
               return (r.Token(0) == "CASE" && ReadInt(r.Token(1)) == v) || r.Token(0) == "ENDSWITCH";
             }),
             "ENDSWITCH");
      return false;
    }
    case TKeyword::Case:
      // Reached when a CASE is run into from above. Two CASE lines in a row thus do not share a
      // body: the second one fails and skips to ENDCASE.
      if (ReadInt(Line.Token(1)) != GameState.SwitchValue)
        JumpTo(scan([](const TYcriptLine& r) { return r.Token(0) == "ENDCASE"; }), "ENDCASE");
      return false;
    case TKeyword::EndCase:
      JumpTo(scan([](const TYcriptLine& r) { return r.Token(0) == "ENDSWITCH"; }), "ENDSWITCH");
      return false;
    case TKeyword::Inc: Arith(Line, 0); return false;
    case TKeyword::Dec: Arith(Line, 1); return false;
    case TKeyword::Mul: Arith(Line, 2); return false;
    case TKeyword::Div: Arith(Line, 3); return false;
    case TKeyword::Mod: Arith(Line, 4); return false;
    case TKeyword::Gosub: {
      // Holds the GOSUB line itself, and Step then moves past it on RETURN. There is one such
      // place, so a GOSUB within a subroutine replaces it.
      ReturnLine = pc;
      int target = FindLabel(Line.Token(1));
      if (target >= 0) pc = target;
      return false;
    }
    case TKeyword::Return:
      if (ReturnLine < 0) {
        DebugLog("Err:RETURN without GOSUB");
      } else {
        pc = ReturnLine;
      }
      return false;
    case TKeyword::EndIf:
    case TKeyword::HAppend:
    case TKeyword::SAppend:
      return false;
    case TKeyword::EndSwitch:
    case TKeyword::None:
      break;
  }
  // Labels, ENDSWITCH and host commands arrive here. A word without an operation sets CurrentOp to
  // null, so that Step has no earlier command to repeat.
  CurrentOp = FindOperation(Line.Token(0));
  if (CurrentOp) {
    CurrentOp->Execute(Line);
  } else if (!Line.Token(0).starts_with(":") && Line.Token(0) != "ENDSWITCH") {
    DebugLog("Err:Unknown command " + std::string(Line.Token(0)));
  }
  return true;
}

void TYcript::AddOperation(std::string_view Name, TYcriptHandler Handler, TObject* Host) {
  auto op = std::make_unique<TYcriptOperation>();
  op->OnExecute = std::move(Handler);
  op->Host = Host;
  // The name is upper-cased because FilterLines looks for it in upper-cased lines; register before
  // loading, or lines may be filtered out. Operations are held by pointer, so CurrentOp stays
  // valid while the list grows.
  Commands.push_back({SjisUpper(Name), std::move(op)});
}

TYcriptOperation* TYcript::FindOperation(std::string_view Name) const {
  for (const TNamedOp& c : Commands)
    if (SameName(c.Name, Name)) return c.Op.get();
  return nullptr;
}

int32_t TYcript::GetValue(std::string_view Token) {
  std::string_view s = Token;
  int64_t extra = 0;
  // One sum or difference is understood: with #5 at 10, "#5+3" gives 13 and "#5-3" gives 7.
  std::size_t at = SjisFind(s, "+");
  bool plus = at != std::string::npos;
  if (!plus) at = SjisFind(s, "-");
  if (at != std::string::npos) {
    int32_t part = ReadInt(s.substr(at + 1));
    extra = plus ? part : -int64_t{part};
    s = s.substr(0, at);
  }
  int32_t base = Contains(s, "#") ? ReadVar(s) : ReadInt(s);
  return Wrap(base + extra);
}

bool TYcript::CheckCondition(std::string_view Token) const {
  if (Token.empty()) return true;
  // Drops the first and last characters, the brackets round a condition, without looking at them.
  std::string_view inner = Token.size() >= 2 ? Token.substr(1, Token.size() - 2) : std::string_view{};
  struct TOp {
    std::string_view Text;
    int Code;
  };
  // Order matters: "<>" must come before "<" and "^&" before "&", or "#5<>3" would be split at "<"
  // and compare #5 with ">3".
  static constexpr TOp kOps[] = {{"<>", 8}, {"^&", 32}, {"<", 4}, {">", 2}, {"=", 1}, {"&", 16}};
  for (const TOp& op : kOps) {
    std::size_t at = SjisFind(inner, op.Text);
    if (at == std::string::npos) continue;
    int32_t a = GetValue(inner.substr(0, at));
    int32_t b = GetValue(inner.substr(at + op.Text.size()));
    switch (op.Code) {
      case 1: return a == b;
      case 2: return a > b;
      case 4: return a < b;
      case 8: return a != b;
      // True when all bits of b are set in a: 6 & 2 passes, 6 & 3 does not. "^&" is the exact
      // opposite.
      case 16: return (a & b) == b;
      default: return (a & b) != b;
    }
  }
  DebugLog("Err:No operator in condition " + std::string(Token));
  return false;
}

bool ClaimAddedScriptSlot(std::string_view Name) {
  TFixedString<16> cut = {};
  // Cut before comparing, because the slots hold cut names and a long one would otherwise never
  // match its own entry.
  cut.Assign(Name);
  int free = -1;
  for (int k = 0; k < kAddedScriptSlots; ++k) {
    if (GameState.AddedScripts[k] == cut.View()) return false;
    // The search goes on after a free slot, since the name may stand in a later one. False
    // therefore means either already listed or no room; an empty name is refused too.
    if (free < 0 && GameState.AddedScripts[k].Empty()) free = k;
  }
  if (free < 0) return false;
  GameState.AddedScripts[free] = cut.View();
  return true;
}
