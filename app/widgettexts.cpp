// The windows whose widget texts follow the language, and the English texts
// they show, listed for lupdate (QT_TRANSLATE_NOOP marks them; the list is
// compiled so that it stays valid code). The language tests open every
// window and fail on a text that has no translation, so a text added to a
// window is added here as well.
#include <QtGlobal>

#include "language.h"
#include "retranslate.h"

namespace {

const char* const TranslatedClasses[] = {
    "TDatabaseForm", "TDatabasesDlg", "TSelectDatabaseDlg", "TUpdateDatabaseDlg", "TGraphForm",
};

}  // namespace

struct TWidgetText {
  const char* Context;
  const char* Text;
};
extern const TWidgetText WidgetTexts[];
const TWidgetText WidgetTexts[] = {
    // TDatabaseForm
    {"TDatabaseForm", QT_TRANSLATE_NOOP("TDatabaseForm", "&OK")},
    {"TDatabaseForm", QT_TRANSLATE_NOOP("TDatabaseForm", "Cancel")},
    {"TDatabaseForm", QT_TRANSLATE_NOOP("TDatabaseForm", "Category")},
    {"TDatabaseForm", QT_TRANSLATE_NOOP("TDatabaseForm", "Comment")},
    {"TDatabaseForm", QT_TRANSLATE_NOOP("TDatabaseForm", "Database processes")},
    {"TDatabaseForm", QT_TRANSLATE_NOOP("TDatabaseForm", "Database")},
    {"TDatabaseForm", QT_TRANSLATE_NOOP("TDatabaseForm", "Name")},
    {"TDatabaseForm", QT_TRANSLATE_NOOP("TDatabaseForm", "Search")},
    {"TDatabaseForm", QT_TRANSLATE_NOOP("TDatabaseForm", "Sub-category")},
    {"TDatabaseForm", QT_TRANSLATE_NOOP("TDatabaseForm", "Unit")},
    {"TDatabaseForm", QT_TRANSLATE_NOOP("TDatabaseForm", "mPt")},
    {"TDatabaseForm", QT_TRANSLATE_NOOP("TDatabaseForm", "CO2 Eq")},
    // TDatabasesDlg
    {"TDatabasesDlg", QT_TRANSLATE_NOOP("TDatabasesDlg", "&Add")},
    {"TDatabasesDlg", QT_TRANSLATE_NOOP("TDatabasesDlg", "&Close")},
    {"TDatabasesDlg", QT_TRANSLATE_NOOP("TDatabasesDlg", "&Remove")},
    {"TDatabasesDlg", QT_TRANSLATE_NOOP("TDatabasesDlg", "Database")},
    {"TDatabasesDlg", QT_TRANSLATE_NOOP("TDatabasesDlg", "Databases")},
    {"TDatabasesDlg", QT_TRANSLATE_NOOP("TDatabasesDlg", "Method")},
    // TSelectDatabaseDlg
    {"TSelectDatabaseDlg", QT_TRANSLATE_NOOP("TSelectDatabaseDlg", "&Add")},
    {"TSelectDatabaseDlg", QT_TRANSLATE_NOOP("TSelectDatabaseDlg", "&OK")},
    {"TSelectDatabaseDlg", QT_TRANSLATE_NOOP("TSelectDatabaseDlg", "Cancel")},
    {"TSelectDatabaseDlg", QT_TRANSLATE_NOOP("TSelectDatabaseDlg", "Database")},
    {"TSelectDatabaseDlg", QT_TRANSLATE_NOOP("TSelectDatabaseDlg", "Method")},
    {"TSelectDatabaseDlg", QT_TRANSLATE_NOOP("TSelectDatabaseDlg", "Select database")},
    {"TSelectDatabaseDlg", QT_TRANSLATE_NOOP("TSelectDatabaseDlg", "Select new database")},
    // TUpdateDatabaseDlg
    {"TUpdateDatabaseDlg", QT_TRANSLATE_NOOP("TUpdateDatabaseDlg", "&OK")},
    {"TUpdateDatabaseDlg", QT_TRANSLATE_NOOP("TUpdateDatabaseDlg", "&Update")},
    {"TUpdateDatabaseDlg", QT_TRANSLATE_NOOP("TUpdateDatabaseDlg", "Cancel")},
    {"TUpdateDatabaseDlg", QT_TRANSLATE_NOOP("TUpdateDatabaseDlg", "Database")},
    {"TUpdateDatabaseDlg", QT_TRANSLATE_NOOP("TUpdateDatabaseDlg", "Method")},
    {"TUpdateDatabaseDlg", QT_TRANSLATE_NOOP("TUpdateDatabaseDlg", "Processes")},
    {"TUpdateDatabaseDlg", QT_TRANSLATE_NOOP("TUpdateDatabaseDlg", "Update processes")},
    // TGraphForm
    {"TGraphForm", QT_TRANSLATE_NOOP("TGraphForm", "Chart")},
    {"TGraphForm", QT_TRANSLATE_NOOP("TGraphForm", "Print")},
    {"TGraphForm", QT_TRANSLATE_NOOP("TGraphForm", "Copy color chart to clipboard")},
    {"TGraphForm", QT_TRANSLATE_NOOP("TGraphForm", "Copy monochrome chart to clipboard")},
    {"TGraphForm", QT_TRANSLATE_NOOP("TGraphForm", "Bar chart")},
    {"TGraphForm", QT_TRANSLATE_NOOP("TGraphForm", "Pie chart")},
    {"TGraphForm", QT_TRANSLATE_NOOP("TGraphForm", "Auto scale")},
    {"TGraphForm", QT_TRANSLATE_NOOP("TGraphForm", "Lock item")},
    {"TGraphForm", QT_TRANSLATE_NOOP("TGraphForm", "Stay on top")},
    // Core: the report's fixed words
    {"Core", QT_TRANSLATE_NOOP("Core", "Databases used:")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Name:")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Date:")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Author:")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Description:")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Method:")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Life cycle:")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Production:")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Use:")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Disposal:")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Life cycle")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Production")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Use")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Disposal")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Municipal")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Household")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Recycling")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Incineration")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Landfill")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Amount")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Unit")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Number")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Impact")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Project")},
    // Core: messages
    {"Core", QT_TRANSLATE_NOOP("Core", "Negative values cannot be displayed in a pie chart")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Invalid data")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Chart")},
    // Core
    {"Core",
     QT_TRANSLATE_NOOP(
         "Core", "Cannot find %s process '%s' in database '%s'. Processes will not be updated.")},
    {"Core",
     QT_TRANSLATE_NOOP(
         "Core", "Chosen %sfile '%s' \ris too old (incompatible with current program version).")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Cannot find database file %s.")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Cannot find project file %s.")},
    {"Core", QT_TRANSLATE_NOOP("Core",
                               "Cannot find project file %s with additional life cycle when "
                               "calculating life cycle '%s'.")},
    {"Core",
     QT_TRANSLATE_NOOP("Core", "Circular reference to life cycle '%s' (%s) in life cycle '%s'.")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Value is higher than 100. Value will be rounded to 100.")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Value is lower than 0. Value will be rounded to 0.")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Database '%s' already exists.")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Remove database '%s'?")},
    {"Core",
     QT_TRANSLATE_NOOP("Core", "The selected databases have the same name ('%s'). Continue?")},
    {"Core",
     QT_TRANSLATE_NOOP("Core", "Update all processes from database '%s' to database '%s'?")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Data has changed. Cancel these changes?")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Cannot read database file %s:\r%s")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Chosen file '%s' is not a process database.")},
    {"Core", QT_TRANSLATE_NOOP("Core", "You cannot enter 'unknown' in this field.")},
    {"Core",
     QT_TRANSLATE_NOOP("Core", "The clipboard does not contain a valid floating point value.")},
    {"Core", QT_TRANSLATE_NOOP("Core", "The clipboard does not contain a valid percentage value.")},
    {"Core", QT_TRANSLATE_NOOP("Core", "'%s' is not a valid integer value")},
    {"Core", QT_TRANSLATE_NOOP("Core", "'%s' is not a valid date")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Total impact per phase (in %s):")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Detailed impacts per phase (all scores in %s):")},
    {"Core", QT_TRANSLATE_NOOP("Core", "Data has changed. Save?")},
};

void RegisterProgramWindows() {
  for (const char* Class : TranslatedClasses) RegisterTranslatedClass(Class);
}
