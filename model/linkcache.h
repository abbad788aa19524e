// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fileio.h"

class TProject;

// What the calculation of linked life cycles learnt about the files it read,
// so that a file met again is not read and calculated again.
//
// How a host uses it: the main window owns one cache and passes it to every
// RecalcAdditional (and to CalcLinkedLifeCycle after the user picked a
// file). Without one, each recalculation uses a cache of its own, which
// only spares files met more than once within that recalculation.
//
// An entry stands for one linked file as a path names it, in one display
// mode: the life cycle's name and method, and the outcome of calculating it
// with its own links: its total, whether it succeeded, how many links it
// met, whether a method differed, and the messages it gave. The entry keeps
// the identity (resolved path, device, inode, size, modification and change
// time to the nanosecond) of every file read for it, and of every file it
// found missing; it is used only while every one of them is unchanged, so a
// file changed, replaced, removed or added anywhere below is read again.
// Since what counts as circular depends on the files whose calculation is
// under way, an entry is used only where none of the files it checked is
// among them, and one whose outcome depended on them is not kept; the
// results and messages are those of reading every file anew.
class TLinkCache {
 public:
  // A cache that keeps nothing (every file is read on every appearance):
  // the walk without a cache, for comparison.
  static TLinkCache Uncached() {
    TLinkCache Cache;
    Cache.Keeps = false;
    return Cache;
  }

  void Clear() { Entries.clear(); }
  size_t EntryCount() const { return Entries.size(); }
  // Project files read through this cache so far.
  int FilesRead() const { return Reads; }

 private:
  friend class TLinkWalk;

  // A file an outcome rests on, or its absence.
  struct TDep {
    bool Exists = false;
    TFileIdentity Identity;
  };
  using TDeps = std::map<std::string, TDep>;  // by path as used
  // What reading the file gives.
  // Why a file could not be used, when it could not.
  enum TProblem { lpNone, lpMissing, lpUnreadable, lpDamaged, lpDatabase, lpNotProject };
  struct THead {
    bool Readable = false;
    TProblem Problem = lpNone;
    // The reason a read failed, as the file or the stream gave it.
    std::string Reason;
    std::string Name;
    std::string Method;
    std::string SelfKey;
    std::string Path;
    TDep Dep;
  };
  // What calculating it with its links gives.
  struct TBody {
    bool Succeeded = false;
    double Total = 0;
    int Count = 0;
    bool Mismatch = false;
    std::vector<std::string> Messages;
    std::set<std::string> Checked;
    TDeps Deps;
  };
  struct TEntry {
    bool HasHead = false;
    THead Head;
    bool HasBody = false;
    TBody Body;
  };
  // What a calculation under way collects from below.
  struct TFrame {
    std::vector<std::string> Messages;
    std::set<std::string> Checked;
    TDeps Deps;
  };

  bool Keeps = true;
  int Reads = 0;
  std::map<std::pair<std::string, bool>, TEntry> Entries;
  std::vector<TFrame> Frames;
};
