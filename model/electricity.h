// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The electricity of a project: which lines draw electricity from a grid, and
// moving all of them at once to the grid mix of another country.
//
// An electricity process is a process of the Energy category whose unit
// measures energy (kWh, MJ, ...) and whose sub-category's name begins with
// "Electricity" (ignoring case): the bundled databases file their grid mixes
// so, while heat and fuels in kWh sit in sub-categories of their own. An
// electricity line is a process line of the project whose process, found by
// kind and name as the process update finds it, is an electricity process of
// one of the databases given (the open ones).

#include <string>
#include <vector>

class TProject;
class TVantBase;
class TVantDB;
class TVantNode;

bool IsElectricitySubCategory(const std::string& Name);
// The electricity processes of a database, in the order of its sub-categories.
std::vector<const TVantBase*> ElectricityProcesses(const TVantDB& Db);
bool IsElectricityLine(const TVantNode& Line, const std::vector<const TVantDB*>& Databases);
// The electricity lines of the project's Production and Use, in the order of
// the tree. Linked life cycles are files of their own and are not entered.
std::vector<TVantNode*> ElectricityLines(const TProject& Project,
                                         const std::vector<const TVantDB*>& Databases);

// Line takes Process of Db as choosing it in the process browser does: the
// process's name, unit, values and texts, a reference to Db, and the line's
// amount and amount unit when the new unit measures the same quantity (else
// the process unit and the amount 0). The caller checks the method.
void TakeProcess(TProject& Project, TVantNode& Line, const TVantDB& Db, const TVantBase& Process);

// Moves Lines to the grid mix Mix of Db. Refused, with nothing changed, when
// the project holds values of another method than Db's (the error is
// shown through ShowMessage); answers the number of lines moved.
bool MoveElectricity(TProject& Project, const std::vector<TVantNode*>& Lines, const TVantDB& Db,
                     const TVantBase& Mix, int& Moved);
