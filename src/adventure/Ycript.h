#pragma once
// The scenario script engine. A script is Shift-JIS text, one statement a
// line; every line is tokenised once into a record, and the program counter
// (GameState.ScriptPC) walks the records. Variables #n are GameVars. Words that
// are not keywords are commands the host registers; a command may run over
// several frames and holds the program counter until it finishes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/DebugLog.h"
#include "framework/StgLoaders.h"
#include "platform/FixedString.h"
#include "platform/Object.h"
#include "platform/StringList.h"
#include "rules/records/ScriptRecords.h"

class TStorage;

constexpr int kYcriptTokens = 10;
// IF blocks nest this deep at most.
constexpr int kYcriptIfDepth = 8;

struct TYcriptLine {
  // token 0 is the statement word, upper-cased; absent tokens are empty
  TFixedString<64> Tokens[kYcriptTokens];
  int32_t IfLevel;
  // on THEN and ELSE: the line of their IF, -1 when there is none
  int32_t IfLink;
  // on IF: 1 when its condition held the last time it ran
  uint8_t IfResult;

  std::string_view Token(int i) const { return Tokens[i].View(); }
};

class TYcriptOperation;
using TYcriptHandler = std::function<void(TObject* Host, const TYcriptLine& Line)>;

class TYcriptOperation {
 public:
  virtual ~TYcriptOperation() = default;
  TYcriptHandler OnExecute;
  TObject* Host = nullptr;
  // -1 finished; 0 and up the step the running command is at
  int32_t StepNo = 0;
  int32_t SubStep = 0;
  // the line the command last started with (tokens 0 to 7)
  TYcriptLine Line = {};

  virtual void Execute(const TYcriptLine& ALine);
  virtual void Finish();
};

class TYcript {
 public:
  TYcript();
  virtual ~TYcript();
  TYcript(const TYcript&) = delete;
  TYcript& operator=(const TYcript&) = delete;

  // The script text after loading and filtering; the host owns it.
  TStringList* Lines = nullptr;
  // Record i belongs to line i; kScriptLineCount of them.
  std::vector<TYcriptLine> Records;
  TYcriptOperation* CurrentOp = nullptr;
  // the GOSUB line to return after; -1 before the first GOSUB
  int32_t ReturnLine = -1;
  int32_t PlayMode = 0;
  // Called when the program counter runs past the last line.
  std::function<void(TYcript* Sender)> OnEnd;
  // Asked by ADD whether the file may be included.
  std::function<bool(std::string_view Name)> OnAdd;
  // Where scripts are read from: the loose folder, then this archive (none:
  // the text archive).
  std::string Folder = "text\\";
  TStorage* Storage = nullptr;

  // Program counter 0; the file's lines, leading blanks removed, prepared.
  void LoadScript(std::string_view FileName);
  // Empties Lines, and appends a file's lines to them with leading blanks
  // removed, remembering where each came from: every error logged while a line
  // runs names its file and line. A lead byte ending a line without its trail
  // byte (trailing blanks aside) is logged and dropped.
  void ClearLines();
  void AppendLines(std::string_view FileName, std::vector<std::string>& From);
  // Filters the lines, tokenises them and links the IF blocks.
  void PrepareHighSearch();
  // Runs the pending command or the next line; true when the caller should
  // stop stepping for this frame.
  virtual bool Step();
  // False after a keyword, true after a command line.
  bool ExecuteLine(TYcriptLine& Line);
  void AddOperation(std::string_view Name, TYcriptHandler Handler, TObject* Host);
  // Letter case ignored; none when the name is not registered.
  TYcriptOperation* FindOperation(std::string_view Name) const;
  static void SplitLine(std::string_view Text, TYcriptLine& Line);
  // Reads only GameVars, so the commands use it without an engine at hand.
  static int32_t GetValue(std::string_view Token);
  // Writes the variable a "#n" token names; anything else is left alone.
  static void SetValue(std::string_view Dest, int32_t Value);
  bool CheckCondition(std::string_view Token) const;
  // The file and line record `Record` came from, as its errors name them.
  std::string PlaceOf(int Record) const;
  // A saved game's IF links and results, one per record.
  void TakeIfData(const int32_t* Links, const uint8_t* Results);

 private:
  struct TNamedOp {
    std::string Name;  // upper-cased
    std::unique_ptr<TYcriptOperation> Op;
  };
  std::vector<TNamedOp> Commands;
  // The last file LoadScript prepared, as read and as prepared: the main
  // script is loaded again at every hook, and the same text under the same
  // commands prepares the same.
  // The file (an index into sourceFiles_, -1 unknown) and the line (from 1)
  // each line of Lines came from.
  struct TSource {
    int32_t File;
    int32_t Line;
  };
  struct TPlace final : TDebugPlace {
    const TYcript* Script = nullptr;
    int Record = -1;
    void AppendPlace(std::string& out) const override;
  };
  struct TPrepared {
    bool Valid = false;
    std::size_t CommandCount = 0;
    // the name and stamp of the file read: while both hold, it is not read again
    std::string Name;
    TResourceStamp Stamp;
    std::vector<std::string> Read, Lines;
    std::vector<TSource> Sources;
    std::vector<TYcriptLine> Records;
    uint64_t RecordsAt = 0;  // recordsWritten_ when Records last equalled these
  };
  std::vector<std::string> sourceFiles_;
  std::vector<TSource> sources_;
  TPlace place_;
  // the line whose command is pending
  int opRecord_ = -1;
  // Counts the rewrites of Records other than IF results (which LoadScript clears).
  uint64_t recordsWritten_ = 0;
  TPrepared prepared_;
  // No record from here on holds an IF result of 1.
  std::size_t resultsEnd_ = 0;

  int LineCount() const;
  // Runs the line with errors naming it.
  bool RunLine(int Record);
  void FilterLines();
  void LinkIfs();
  // Line of the label ":NAME" (name compared upper-cased), -1 when absent.
  int FindLabel(std::string_view Name) const;
  // Sets the program counter to the line, or to the end of the script when the
  // block end a jump looks for is missing.
  void JumpTo(int Line, std::string_view Missing);
  void Set(std::string_view Dest, std::string_view Value);
  void Arith(const TYcriptLine& Line, int Kind);
  void Add(std::string_view FileName);
};

// The included-script slots of GameState: true, with the name stored in the
// first empty slot, unless a slot holds that name already or all are in use.
bool ClaimAddedScriptSlot(std::string_view Name);
