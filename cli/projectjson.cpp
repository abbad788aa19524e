// SPDX-License-Identifier: GPL-3.0-or-later
#include "projectjson.h"

#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "category.h"
#include "cliutil.h"
#include "collection.h"
#include "datetime.h"
#include "displaymode.h"
#include "fvrec.h"
#include "project.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* const MsgDifferentMethod =
    "Cannot insert process '%s'. This project contains indicator values that are calculated "
    "with a different method.";
const char* const MsgLinkedMethod =
    "Cannot insert life cycle '%s'. It contains indicator values that are calculated with a "
    "different method (%s).";
const char* const MsgTooDeep =
    "You cannot insert a part at this point. The tree can have a maximun of %d levels.";
// Filled in by hand: FormatMsg would take the "%." at its end for an argument.
std::string SharesMessage(const std::string& Name) {
  return "The disposal percentages of '" + Name + "' do not add up to 100%.";
}
const char* const MsgNoName = "You must enter the name.";

constexpr int MaxLevels = 10;
// Far more than the description of any real project (one of 100,000 lines
// has a few megabytes); the parsed description takes several times as much.
constexpr size_t MaxDescriptionBytes = size_t(64) << 20;

// A mistake in the description, with the place it was found.
class EProjectJson : public std::runtime_error {
 public:
  EProjectJson(const std::string& Where, const std::string& What)
      : std::runtime_error(Where.empty() ? What : Where + ": " + What) {}
};

// Keeps the messages the model shows, so that they become errors of the
// build instead of appearing on their own.
class TMessageCapture {
 public:
  TMessageCapture() {
    Previous = SetMessageSink([this](TMsgType, const std::string& Text, TMsgButtons Buttons) {
      Messages.push_back(Cp1252ToUtf8(Text));
      return Buttons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::Yes;
    });
  }
  ~TMessageCapture() { SetMessageSink(Previous); }
  TMessageCapture(const TMessageCapture&) = delete;
  TMessageCapture& operator=(const TMessageCapture&) = delete;

  std::vector<std::string> Messages;

 private:
  TMessageSink Previous;
};

std::string Member(const std::string& Where, const std::string& Key) {
  return Where.empty() ? Key : Where + "." + Key;
}

std::string Element(const std::string& Where, size_t Index) {
  return Where + "[" + std::to_string(Index) + "]";
}

void CheckKeys(const json& Object, const std::string& Where,
               std::initializer_list<const char*> Allowed) {
  if (!Object.is_object()) throw EProjectJson(Where, "expected an object");
  for (const auto& [Key, Value] : Object.items()) {
    bool Known = false;
    for (const char* Name : Allowed) Known = Known || Key == Name;
    if (!Known) throw EProjectJson(Member(Where, Key), "unknown member");
  }
}

std::string Text(const json& Object, const char* Key, const std::string& Where,
                 const std::string& Default = {}) {
  if (!Object.contains(Key)) return Default;
  const json& Value = Object[Key];
  if (!Value.is_string()) throw EProjectJson(Member(Where, Key), "expected a text");
  return Value.get<std::string>();
}

// What a project file can hold: the length byte of a stored string, the
// signed length of a text block, the item count of a list.
constexpr size_t MaxListItems = 65535;

bool HasControl(const std::string& Text) {
  for (char C : Text)
    if (static_cast<unsigned char>(C) < 0x20 || C == 0x7F) return true;
  return false;
}

// A text as the project stores it, Windows-1252: at most Max characters and
// no control characters, which would split a line of the tab-separated
// report or reach the terminal.
std::string Stored(const std::string& Utf8Text, const std::string& Where, size_t Max) {
  std::string Text = Utf8ToCp1252(Utf8Text);
  if (Text.size() > Max)
    throw EProjectJson(Where, std::to_string(Text.size()) + " characters, more than the " +
                                  std::to_string(Max) + " a project file holds");
  if (HasControl(Text))
    throw EProjectJson(Where, "control characters such as tabs and line breaks are not allowed");
  return Text;
}

std::string StoredName(const json& Object, const char* Key, const std::string& Where) {
  return Stored(Text(Object, Key, Where), Member(Where, Key), MaxStoredString);
}

const json& ArrayOf(const json& Object, const char* Key, const std::string& Where) {
  static const json Empty = json::array();
  if (!Object.contains(Key)) return Empty;
  const json& Value = Object[Key];
  if (!Value.is_array()) throw EProjectJson(Member(Where, Key), "expected an array");
  return Value;
}

// A unit of the unit table by its name; 0 when there is none.
int16_t UnitByName(const std::string& Name) {
  const std::string Wanted = Utf8ToCp1252(Name);
  for (const TQtUnits& Quantity : UnitTable)
    for (int U = 0; U < Quantity.UnitCount; ++U)
      if (Wanted == Quantity.Units[U].Name) return Quantity.Units[U].UnitId;
  return 0;
}

TFvRec ParseAmount(const json& Object, const std::string& Where, const char* Default) {
  const std::string Amount = Text(Object, "amount", Where, Default ? Default : "");
  if (!Object.contains("amount") && !Default) throw EProjectJson(Where, "amount is missing");
  TFvRec Value;
  // An unknown amount cannot be entered in an amount cell either.
  if (!ParseFv(Amount, Value) || IsUnknownFv(Value))
    throw EProjectJson(Member(Where, "amount"), "'" + Amount + "' is not a number");
  if (!Real48Holds(Value.Value))
    throw EProjectJson(Member(Where, "amount"),
                       "'" + Amount + "' is beyond what a project file can store (about 1.7e38)");
  return Value;
}

// A percentage as the share cells take it: hundredths of a percent, 0 to 100 %.
int16_t ParseShare(const json& Value, const std::string& Where) {
  std::string Percent;
  if (Value.is_string())
    Percent = Value.get<std::string>();
  else if (Value.is_number())
    Percent = Value.dump();
  else
    throw EProjectJson(Where, "expected a percentage");
  TMessageCapture Capture;
  int16_t Share = 0;
  if (!ParsePercent(Percent, Share))
    throw EProjectJson(Where, "'" + Percent + "' is not a percentage");
  // The share cell rounds a value outside 0..100 % into it and says so; in a
  // description such a value is a mistake.
  if (!Capture.Messages.empty()) throw EProjectJson(Where, Capture.Messages.front());
  return Share;
}

struct TOpenDatabase {
  std::unique_ptr<TVantDB> Db;
  // The file name as the description or the command line gave it.
  std::string FileName;
};

class TBuilder {
 public:
  TBuilder(const json& ADescription, const TProjectJsonOptions& AOptions)
      : Description(ADescription), Options(AOptions) {
    JsonDir = Absolute(Options.JsonFile).parent_path();
    OutputFile = Absolute(Options.OutputFile).string();
  }

  std::unique_ptr<TProject> Build(std::vector<std::string>& Warnings) {
    CheckKeys(
        Description, "",
        {"name", "author", "date", "description", "databases", "production", "use", "disposal"});
    const std::string Name = StoredName(Description, "name", "");
    if (Name.empty()) throw EProjectJson("name", MsgNoName);

    Project = std::make_unique<TProject>(StoredName(Description, "author", ""), ParseDate());
    Project->FileName = OutputFile;
    Project->Root->Name = Name;
    const json& Lines = ArrayOf(Description, "description", "");
    for (size_t I = 0; I < Lines.size(); ++I) {
      const std::string Where = Element("description", I);
      if (!Lines[I].is_string()) throw EProjectJson(Where, "expected a text");
      Project->Description->Lines.push_back(
          Stored(Lines[I].get<std::string>(), Where, MaxTextBlock));
    }
    // The lines are stored as one text block, each ending with CR LF.
    if (const size_t Size = Project->Description->GetText().size(); Size > MaxTextBlock)
      throw EProjectJson("description", std::to_string(Size) +
                                            " characters in all, more than the " +
                                            std::to_string(MaxTextBlock) + " a project file holds");
    OpenDatabases();

    Places[Project->ProductNode] = "production";
    Places[Project->UseNode] = "use";
    AddItems(*Project->ProductNode, ArrayOf(Description, "production", ""), "production");
    AddItems(*Project->UseNode, ArrayOf(Description, "use", ""), "use");
    if (Description.contains("disposal"))
      SetShares(*Project->ProductNode, Description["disposal"], "disposal");

    int Count = 0;
    bool MethodMismatch = false, Changed = false;
    {
      TMessageCapture Capture;
      const bool Linked = Project->RecalcAdditional(Count, MethodMismatch, Changed);
      if (!Linked)
        throw EProjectJson("use", Capture.Messages.empty() ? "linked life cycles failed"
                                                           : Capture.Messages.front());
    }
    if (MethodMismatch)
      throw EProjectJson("use", "a linked life cycle uses another method than the processes");
    CheckTotals();
    Project->Calculate(true);
    const TVantNode* Offending = nullptr;
    if (!Project->ProductNode->CheckShares(Offending))
      Warnings.push_back(SharesMessage(Cp1252ToUtf8(Offending->Name)));
    return std::move(Project);
  }

 private:
  static fs::path Absolute(const std::string& FileName) {
    std::error_code Error;
    const fs::path Path = fs::absolute(fs::path(FileName), Error);
    return (Error ? fs::path(FileName) : Path).lexically_normal();
  }

  // A file the build reads: it must be a regular file, and it must not be
  // the output, which would replace it.
  void CheckInput(const std::string& Where, const std::string& Path, const char* Missing,
                  const char* Role) const {
    if (std::string Problem = InputFileProblem(Path, Missing); !Problem.empty())
      throw EProjectJson(Where, Problem);
    if (std::string Problem = OutputFileProblem(Options.OutputFile, {{Path, Role}});
        !Problem.empty())
      throw EProjectJson(Where, Problem);
  }

  double ParseDate() const {
    if (!Description.contains("date")) {
      const std::time_t Now = std::time(nullptr);
      std::tm Local{};
      localtime_r(&Now, &Local);
      return EncodeDate(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday);
    }
    const std::string Date = Text(Description, "date", "");
    int Year = 0, Month = 0, Day = 0;
    char Rest = 0;
    if (Date.size() != 10 || Date[4] != '-' || Date[7] != '-' ||
        std::sscanf(Date.c_str(), "%4d-%2d-%2d%c", &Year, &Month, &Day, &Rest) != 3 ||
        !IsValidDate(Year, Month, Day))
      throw EProjectJson("date", "'" + Date + "' is not a date of the form YYYY-MM-DD");
    return EncodeDate(Year, Month, Day);
  }

  void OpenDatabases() {
    std::vector<std::pair<std::string, std::string>> Files;  // location, path
    std::set<size_t> Used;
    const json& Names = ArrayOf(Description, "databases", "");
    for (size_t I = 0; I < Names.size(); ++I) {
      const std::string Where = Element("databases", I);
      if (!Names[I].is_string()) throw EProjectJson(Where, "expected a path");
      const fs::path Named = Names[I].get<std::string>();
      std::string Path = (JsonDir / Named).lexically_normal().string();
      for (size_t O = 0; O < Options.Databases.size(); ++O)
        if (fs::path(Options.Databases[O]).filename() == Named.filename()) {
          Path = Options.Databases[O];
          Used.insert(O);
        }
      Files.emplace_back(Where, Path);
    }
    for (size_t O = 0; O < Options.Databases.size(); ++O)
      if (!Used.count(O))
        Files.emplace_back("--database " + Options.Databases[O], Options.Databases[O]);

    for (const auto& [Where, Path] : Files) {
      CheckInput(Where, Path, MsgCannotFindDatabase, "a database");
      if (!ObjectStream) CreateObjectStream();
      std::unique_ptr<TQxObject> Root;
      try {
        ObjectStream->LoadFromFile(Path, Root);
      } catch (const EQxError& E) {
        throw EProjectJson(Where, Path + ": " + E.what());
      }
      std::unique_ptr<TVantDB> Db(dynamic_cast<TVantDB*>(Root.get()));
      if (!Db) throw EProjectJson(Where, FormatMsg(MsgFileTooOld, "database", Path));
      Root.release();
      Db->FileName = Path;
      Databases.push_back({std::move(Db), fs::path(Path).filename().string()});
    }
  }

  void AddItems(TVantNode& Parent, const json& Items, const std::string& Where) {
    if (Parent.ChildCount() + Items.size() > MaxListItems)
      throw EProjectJson(Where, std::to_string(Items.size()) + " items, more than the " +
                                    std::to_string(MaxListItems) + " a list holds");
    for (size_t I = 0; I < Items.size(); ++I) {
      const std::string At = Element(Where, I);
      const json& Item = Items[I];
      if (!Item.is_object()) throw EProjectJson(At, "expected an object");
      const int Kinds =
          Item.contains("part") + Item.contains("process") + Item.contains("life_cycle");
      if (Kinds != 1)
        throw EProjectJson(At,
                           "an item has exactly one of \"part\", \"process\" and \"life_cycle\"");
      if (Item.contains("part"))
        AddPart(Parent, Item, At);
      else if (Item.contains("process"))
        AddProcess(Parent, Item, At);
      else
        AddLifeCycle(Parent, Item, At);
    }
  }

  static std::string PlacementError(int ChildKind, const TVantNode& Parent) {
    return "a line of kind '" + Cp1252ToUtf8(KindName(ChildKind)) + "' cannot stand under '" +
           Cp1252ToUtf8(Parent.Name) + "' (" + Cp1252ToUtf8(KindName(Parent.Kind)) + ")";
  }

  void AddPart(TVantNode& Parent, const json& Item, const std::string& Where) {
    CheckKeys(Item, Where, {"part", "amount", "unit", "items", "disposal"});
    const bool InProduction = Parent.Kind == nkProduct || Parent.Kind == nkProductionPart;
    const uint8_t Kind = InProduction ? nkProductionPart : nkUsePart;
    if (!CanHoldChild(Parent.Kind, Kind)) throw EProjectJson(Where, PlacementError(Kind, Parent));
    if (Parent.Depth() > MaxLevels - 1) throw EProjectJson(Where, FormatMsg(MsgTooDeep, MaxLevels));

    auto Node = std::make_unique<TVantNode>(0);
    Node->Kind = Kind;
    Node->Name = StoredName(Item, "part", Where);
    if (Node->Name.empty()) throw EProjectJson(Member(Where, "part"), "the name is empty");
    Node->Amount = ParseAmount(Item, Where, "1");
    Node->UnitId = UnitP;
    Node->ProcessUnit = UnitP;
    if (Item.contains("unit")) {
      const std::string Unit = Text(Item, "unit", Where);
      const int16_t UnitId = UnitByName(Unit);
      if (UnitId == 0) throw EProjectJson(Member(Where, "unit"), "unknown unit '" + Unit + "'");
      if (!UnitMM->SameQuantity(UnitId, UnitP))
        throw EProjectJson(Member(Where, "unit"), "wrong unit '" + Unit + "' for a part");
      Node->UnitId = UnitId;
    }
    TVantNode& Added = *Node;
    Parent.AddChild(std::move(Node));
    Places[&Added] = Where;
    if (Item.contains("disposal")) SetShares(Added, Item["disposal"], Member(Where, "disposal"));
    AddItems(Added, ArrayOf(Item, "items", Where), Member(Where, "items"));
  }

  // The kinds a "category" names: a category name, a kind name or a kind
  // number; without one, every process kind in the browser's order.
  static std::vector<int> KindsOf(const json& Item, const std::string& Where) {
    std::vector<int> Kinds;
    if (!Item.contains("category")) {
      for (int Kind = nkMaterial; Kind <= nkServices; ++Kind) Kinds.push_back(Kind);
      return Kinds;
    }
    const json& Category = Item["category"];
    const std::string At = Member(Where, "category");
    if (Category.is_number_integer()) {
      const int Kind = Category.get<int>();
      if (!IsProcessKind(Kind)) throw EProjectJson(At, "not a process kind");
      return {Kind};
    }
    if (!Category.is_string()) throw EProjectJson(At, "expected a category name");
    const std::string Name = Utf8ToCp1252(Category.get<std::string>());
    for (int Kind = nkMaterial; Kind <= nkServices; ++Kind)
      if (SameName(Name, StandardCategories[Kind - nkMaterial]) || SameName(Name, KindName(Kind)))
        return {Kind};
    throw EProjectJson(At, "unknown category '" + Category.get<std::string>() + "'");
  }

  void AddProcess(TVantNode& Parent, const json& Item, const std::string& Where) {
    CheckKeys(Item, Where, {"process", "category", "database", "amount", "unit", "disposal"});
    const std::string Name = Text(Item, "process", Where);
    const std::string DbName = Text(Item, "database", Where);
    const std::vector<int> Kinds = KindsOf(Item, Where);

    // The process browser of a phase offers the kinds the phase can hold, so
    // those are searched first; a process only found in another kind is
    // then a misplaced line rather than a missing one.
    const TVantDB* FoundDb = nullptr;
    TVantBase* Process = nullptr;
    bool DbFound = DbName.empty();
    for (const bool Placeable : {true, false}) {
      for (const TOpenDatabase& Open : Databases) {
        if (!DbName.empty() && !SameName(Utf8ToCp1252(DbName), Open.Db->Name) &&
            !SameName(DbName, Open.FileName))
          continue;
        DbFound = true;
        for (int Kind : Kinds) {
          if (CanHoldChild(Parent.Kind, Kind) != Placeable) continue;
          if (Open.Db->FindProcess(Kind, Utf8ToCp1252(Name), Process)) {
            FoundDb = Open.Db.get();
            break;
          }
        }
        if (FoundDb) break;
      }
      if (FoundDb) break;
    }
    if (!DbFound)
      throw EProjectJson(Member(Where, "database"), "no database '" + DbName + "' is given");
    if (!FoundDb) throw EProjectJson(Where, "cannot find process '" + Name + "'");
    if (!CanHoldChild(Parent.Kind, Process->Kind))
      throw EProjectJson(Where, PlacementError(Process->Kind, Parent));
    if (!Project->MethodCompatible(FoundDb->Method))
      throw EProjectJson(Where, FormatMsg(MsgDifferentMethod, Name));

    auto Node = std::make_unique<TVantNode>(0);
    Node->DbRefId = Project->FindOrAddDbRef(FoundDb->Name, FoundDb->Method, FoundDb->DbNumber);
    Node->Assign(*Process);
    Node->ProcessUnit = Process->UnitId;
    Node->Amount = ParseAmount(Item, Where, nullptr);
    if (Item.contains("unit")) {
      const std::string Unit = Text(Item, "unit", Where);
      const int16_t UnitId = UnitByName(Unit);
      if (UnitId == 0) throw EProjectJson(Member(Where, "unit"), "unknown unit '" + Unit + "'");
      if (!UnitMM->SameQuantity(UnitId, Process->UnitId))
        throw EProjectJson(Member(Where, "unit"),
                           "wrong unit '" + Unit + "' for process '" + Name + "' (its unit is " +
                               Cp1252ToUtf8(UnitMM->UnitName(Process->UnitId)) + ")");
      Node->UnitId = UnitId;
    }
    TVantNode& Added = *Node;
    Parent.AddChild(std::move(Node));
    Places[&Added] = Where;
    if (Item.contains("disposal")) SetShares(Added, Item["disposal"], Member(Where, "disposal"));
  }

  void AddLifeCycle(TVantNode& Parent, const json& Item, const std::string& Where) {
    CheckKeys(Item, Where, {"life_cycle", "amount"});
    if (!CanHoldChild(Parent.Kind, nkAdditionalLca))
      throw EProjectJson(Where, PlacementError(nkAdditionalLca, Parent));
    const std::string Named = Text(Item, "life_cycle", Where);
    const std::string Path = (JsonDir / fs::path(Named)).lexically_normal().string();
    CheckInput(Member(Where, "life_cycle"), Path, MsgCannotFindProject, "a linked life cycle");

    auto Node = std::make_unique<TVantNode>(0);
    Node->Kind = nkAdditionalLca;
    Node->UnitId = UnitX;
    Node->ProcessUnit = UnitX;
    Node->Amount = ParseAmount(Item, Where, "1");
    Node->SetLcaFile(OutputFile, Path);
    CheckLink(*Node, Path, Member(Where, "life_cycle"));
    TVantNode& Added = *Node;
    Parent.AddChild(std::move(Node));
    Places[&Added] = Where;

    // As after choosing the file in the program: the line takes the linked
    // project's name and total, and a failure is reported for this line.
    TMessageCapture Capture;
    CreateLifeCycleCheckList();
    ResetLifeCycleCheckList(*Project);
    int Count = 0;
    bool MethodMismatch = false, Changed = false;
    std::string Method;
    const bool Linked =
        Added.CalcLinkedLifeCycle(OutputFile, Count, MethodMismatch, Changed, Method, *Project);
    if (!Linked)
      throw EProjectJson(Where, Capture.Messages.empty() ? "cannot calculate the linked life cycle"
                                                         : Capture.Messages.front());
    if (!Project->MethodCompatible(Method))
      throw EProjectJson(Where, FormatMsg(MsgLinkedMethod, Cp1252ToUtf8(Added.Name), Method));
  }

  // A project linking to this one takes over its life cycle's total in its
  // display mode; a total beyond what a file stores would make every save
  // of such a project fail. The line named is the deepest whose own result
  // is already beyond it.
  void CheckTotals() {
    struct TModeBack {
      bool Shown = ShowCO2;
      ~TModeBack() { ShowCO2 = Shown; }
    } ModeBack;
    for (const bool Co2 : {true, false}) {
      ShowCO2 = Co2;
      Project->Calculate(false);
      if (Real48Holds(Project->Root->Result(0))) continue;
      const TVantNode* Line = Project->Root.get();
      for (bool Deeper = true; Deeper;) {
        Deeper = false;
        for (int I = 0; I < Line->ChildCount() && !Deeper; ++I) {
          const TVantNode* Child = Line->ChildAt(I);
          if (!Real48Holds(Child->Production) || !Real48Holds(Child->Disposal)) {
            Line = Child;
            Deeper = true;
          }
        }
      }
      const auto Place = Places.find(Line);
      const std::string What = Line == Project->Root.get()
                                   ? "the life cycle's total"
                                   : "the impact of '" + Cp1252ToUtf8(Line->Name) + "'";
      throw EProjectJson(Place == Places.end() ? "" : Place->second,
                         What + " in " +
                             Cp1252ToUtf8(UnitMM->UnitName(Co2 ? UnitKgCO2Eq : UnitMPt)) +
                             " is beyond what a project file can store (about 1.7e38), so no "
                             "project could link to this one");
    }
  }

  // The line must lead back to the file it was made for: the stored path
  // holds at most 255 characters, in Windows-1252.
  void CheckLink(const TVantNode& Node, const std::string& Path, const std::string& Where) const {
    if (Node.LcaFilePath(OutputFile) == Path &&
        Node.GetAttrStr(atLcaFile).size() <= MaxStoredString)
      return;
    const std::string How = Node.PathKind() == pkSameDir  ? "its file name"
                            : Node.PathKind() == pkSubDir ? "its path from the project's folder"
                                                          : "its full path";
    if (Node.GetAttrStr(atLcaFile).size() >= MaxStoredString)
      throw EProjectJson(
          Where, "the link to " + Path + " is stored as " + How + ", which is longer than the " +
                     std::to_string(MaxStoredString) + " characters a project file holds");
    throw EProjectJson(Where, "the link to " + Path + " is stored as " + How +
                                  ", which holds characters that a project file cannot hold");
  }

  // The routes a description names become this node's own shares; the
  // others are 0 %, so that a node's shares are read from one place.
  void SetShares(TVantNode& Node, const json& Routes, const std::string& Where) {
    if (!Routes.is_object()) throw EProjectJson(Where, "expected an object of routes");
    if (Node.Kind != nkProduct && Node.Kind != nkProductionPart && Node.Kind != nkMaterial)
      throw EProjectJson(Where,
                         "disposal shares apply to the Product, production parts and "
                         "materials only");
    TShares Shares{};
    for (int Route = 1; Route <= RouteCount; ++Route) Shares[Route] = TShare{1, 0};
    for (const auto& [Key, Value] : Routes.items()) {
      int Found = 0;
      for (int Route = 1; Route <= RouteCount; ++Route)
        if (SameName(Key, RouteName(Route))) Found = Route;
      if (Found == 0) throw EProjectJson(Member(Where, Key), "unknown disposal route");
      // A route left to the parent, as a share cell that was cleared.
      if (Value.is_string() && Value.get<std::string>() == "inherited")
        Shares[Found].Own = 0;
      else
        Shares[Found].Share = ParseShare(Value, Member(Where, Key));
    }
    for (int Route = 1; Route <= RouteCount; ++Route) {
      if (Shares[Route].Own)
        Node.SetShare(Route, Shares[Route].Share);
      else
        Node.InheritShare(Route);
    }
  }

  const json& Description;
  const TProjectJsonOptions& Options;
  fs::path JsonDir;
  std::string OutputFile;
  std::unique_ptr<TProject> Project;
  // Where in the description each line comes from.
  std::map<const TVantNode*, std::string> Places;
  std::vector<TOpenDatabase> Databases;
};

}  // namespace

TProjectJsonBuild BuildProjectFromJson(const json& Description,
                                       const TProjectJsonOptions& Options) {
  TProjectJsonBuild Result;
  // Numbers in the description use "." whatever the locale.
  TDecimalSeparatorScope Point('.');
  if (!UnitMM) CreateUnitMM();
  try {
    TBuilder Builder(Description, Options);
    Result.Project = Builder.Build(Result.Warnings);
  } catch (const EProjectJson& E) {
    Result.Error = E.what();
  } catch (const EQxError& E) {
    Result.Error = E.what();
  }
  return Result;
}

TProjectJsonBuild BuildProjectFromJsonFile(const TProjectJsonOptions& Options) {
  TProjectJsonBuild Result;
  std::string Content;
  if (std::string Problem = ReadTextFile(Options.JsonFile, MaxDescriptionBytes, Content);
      !Problem.empty()) {
    Result.Error = Problem;
    return Result;
  }
  json Description;
  try {
    Description = json::parse(Content);
  } catch (const json::parse_error& E) {
    Result.Error = Options.JsonFile + ": " + E.what();
    return Result;
  }
  Content = std::string();
  return BuildProjectFromJson(Description, Options);
}
