// SPDX-License-Identifier: GPL-3.0-or-later
#include "listbox.h"

#include <QAbstractListModel>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <array>

#include "dialogservice.h"
#include "listboxmm.h"
#include "qttext.h"

// The list's rows as Qt's model/view sees them. The count is the list box's
// own row count, which follows the collection only at the list box's
// reactions; data() asks for a row's text only when the view paints the row.
class TListBoxModel : public QAbstractListModel {
 public:
  explicit TListBoxModel(TTervaneListBox* ABox) : QAbstractListModel(ABox), Box(ABox) {}

  int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : Rows; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (!Index.isValid()) return {};
    if (Role == Qt::DisplayRole) return QtText(Box->ItemStr(Index.row()));
    // The whole row for a row cut at the list's edge, asked only on hovering.
    if (Role == Qt::ToolTipRole) {
      QString Text = QtText(Box->ItemStr(Index.row()));
      Text.replace('\t', QStringLiteral("   "));
      return Text;
    }
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& Index) const override {
    return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

  void SetRows(int NewRows) {
    if (NewRows > Rows) {
      beginInsertRows(QModelIndex(), Rows, NewRows - 1);
      Rows = NewRows;
      endInsertRows();
    } else if (NewRows < Rows) {
      beginRemoveRows(QModelIndex(), NewRows, Rows - 1);
      Rows = NewRows;
      endRemoveRows();
    }
  }

  int Rows = 0;

 private:
  TTervaneListBox* Box;
};

namespace {

// Paints a row: the current row in the highlight colours while the list has
// the focus and black on yellow without it, the tab-separated parts of the
// text at the list's tab stops, each cut with an ellipsis at the next stop.
class TTabDelegate : public QStyledItemDelegate {
 public:
  explicit TTabDelegate(TTervaneListBox* ABox) : QStyledItemDelegate(ABox), Box(ABox) {}

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const override {
    // The same height for every row, without asking for any row's text.
    return QSize(Option.rect.width(), Option.fontMetrics.height() + 4);
  }

  void paint(QPainter* P, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    const QRect R = Option.rect;
    const QPalette& Pal = Box->palette();
    QColor Fore = Pal.color(QPalette::Text);
    if (Index.row() == Box->ItemIndex()) {
      QColor Back;
      if (Box->hasFocus()) {
        Back = Pal.color(QPalette::Active, QPalette::Highlight);
        Fore = Pal.color(QPalette::Active, QPalette::HighlightedText);
      } else {
        Back = Qt::yellow;
        Fore = Qt::black;
      }
      P->fillRect(R, Back);
    } else if (Box->OnItemDimmed && Box->OnItemDimmed(Box->ItemAt(Index.row()))) {
      Fore = Pal.color(QPalette::Disabled, QPalette::Text);
    } else if (Box->MultiSelect && Box->IsRowSelected(Index.row())) {
      QColor Mark = Pal.color(QPalette::Active, QPalette::Highlight);
      Mark.setAlpha(90);
      P->fillRect(R, Mark);
    }
    P->save();
    P->setPen(Fore);
    const QString Text = Index.data(Qt::DisplayRole).toString();
    const QFontMetrics& Fm = Option.fontMetrics;
    const int Pad = 3;
    const int Origin = -Box->viewport()->x();  // list box x to viewport x
    if (!Box->UseTabStops) {
      QString Shown = Text;
      Shown.replace('\t', ' ');
      P->drawText(R.adjusted(Pad, 0, -Pad, 0), Qt::AlignLeft | Qt::AlignVCenter,
                  Fm.elidedText(Shown, Qt::ElideRight, R.width() - 2 * Pad));
    } else {
      const QStringList Parts = Text.split('\t');
      const std::vector<int>& Stops = Box->TabStops();
      // Without stops of its own a list puts its columns every 8 average
      // character widths.
      const int DefaultStep = Fm.averageCharWidth() * 8;
      int Left = R.left() + Pad;
      for (qsizetype I = 0; I < Parts.size(); ++I) {
        if (I > 0) {
          const size_t S = static_cast<size_t>(I - 1);
          Left = S < Stops.size()
                     ? R.left() + Origin + Stops[S]
                     : Left + std::max(DefaultStep, Fm.horizontalAdvance(Parts[I - 1]) + Pad);
        }
        int Right = R.right() - Pad;
        const size_t Next = static_cast<size_t>(I);
        if (I + 1 < Parts.size() && Next < Stops.size())
          Right = R.left() + Origin + Stops[Next] - Pad;
        if (Right <= Left) continue;
        P->drawText(QRect(Left, R.top(), Right - Left, R.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    Fm.elidedText(Parts[I], Qt::ElideRight, Right - Left));
      }
    }
    P->restore();
  }

 private:
  TTervaneListBox* Box;
};

}  // namespace

std::string SearchKey(std::string_view Cp1252) {
  // Each Windows-1252 character to its lower case letter without accent.
  static const auto Table = [] {
    std::array<char, 256> T{};
    for (int B = 0; B < 256; ++B) {
      T[B] = static_cast<char>(B);
      const QString Letter = QtText(std::string(1, static_cast<char>(B)));
      if (Letter.size() != 1) continue;
      QString Folded = Letter.toLower().normalized(QString::NormalizationForm_D);
      const std::string Back = CoreStr(Folded.left(1));
      if (Back.size() == 1 && (Back != "?" || B == '?')) T[B] = Back[0];
    }
    return T;
  }();
  std::string Key(Cp1252);
  for (char& C : Key) C = Table[static_cast<unsigned char>(C)];
  return Key;
}

namespace {

bool WordChar(char C) {
  const auto U = static_cast<unsigned char>(C);
  return (U >= '0' && U <= '9') || (U >= 'a' && U <= 'z') || (U >= 'A' && U <= 'Z') || U >= 0xC0;
}

}  // namespace

std::vector<std::string> SearchWords(std::string_view Key) {
  std::vector<std::string> Words;
  size_t I = 0;
  while (I < Key.size()) {
    while (I < Key.size() && !WordChar(Key[I])) ++I;
    size_t End = I;
    while (End < Key.size() && WordChar(Key[End])) ++End;
    if (End > I) Words.emplace_back(Key.substr(I, End - I));
    I = End;
  }
  return Words;
}

bool StartsWords(std::string_view Key, const std::vector<std::string>& Words) {
  for (const std::string& Word : Words) {
    bool Found = false;
    for (size_t At = Key.find(Word); At != std::string_view::npos; At = Key.find(Word, At + 1))
      if (At == 0 || !WordChar(Key[At - 1])) {
        Found = true;
        break;
      }
    if (!Found) return false;
  }
  return true;
}

TTervaneListBox::TTervaneListBox(QWidget* Parent)
    : QListView(Parent), Model(new TListBoxModel(this)) {
  setModel(Model);
  setItemDelegate(new TTabDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabKeyNavigation(false);
}

TTervaneListBox::~TTervaneListBox() {
  if (Field) Field->ListBox = nullptr;
  Detach();
}

void TTervaneListBox::Detach() {
  if (ListBoxMM && PendingGeneration == ListBoxMM->Generation()) ListBoxMM->Cancel(PendingEvent);
  PendingEvent = nullptr;
  if (Shown && Listener) Shown->RemoveListener(Listener);
  Listener = nullptr;
  if (Shown && Owns) delete Shown;
  Shown = nullptr;
  Owns = false;
}

void TTervaneListBox::SetSearchStrField(TSearchStrField* AField) {
  if (Field == AField) return;
  if (Field) Field->ListBox = nullptr;
  Field = AField;
  if (Field) {
    if (Field->ListBox && Field->ListBox != this) Field->ListBox->Field = nullptr;
    Field->ListBox = this;
    Field->setText(QtText(Search));
  }
}

int TTervaneListBox::RowCount() const {
  return Model->Rows;
}

int TTervaneListBox::ItemIndex() const {
  const QModelIndex Current = currentIndex();
  return Current.isValid() ? Current.row() : -1;
}

void TTervaneListBox::SetItemIndex(int Index) {
  if (Index < 0 || Index >= RowCount()) {
    selectionModel()->clearCurrentIndex();
    selectionModel()->clearSelection();
    if (Focused) FireFocusChanged();
    return;
  }
  const QModelIndex Target = Model->index(Index);
  selectionModel()->setCurrentIndex(Target, QItemSelectionModel::ClearAndSelect);
  scrollTo(Target);
}

TQxObject* TTervaneListBox::ItemAt(int Index) const {
  if (!Shown || Index < 0 || Index >= Shown->Count()) return nullptr;
  return Shown->At(Index);
}

std::string TTervaneListBox::ItemStr(int Index) const {
  std::string S;
  TQxObject* Item = ItemAt(Index);
  if (Item && OnGetItemStr) OnGetItemStr(const_cast<TTervaneListBox*>(this), Item, S);
  return S;
}

bool TTervaneListBox::IsRowSelected(int Index) const {
  const TQxObject* Item = ItemAt(Index);
  return Item && Item->IsSelected();
}

void TTervaneListBox::SetRowSelected(int Index, bool On) {
  TQxObject* Item = ItemAt(Index);
  if (!Item) return;
  // The bit of the item alone, not passed on to what a container holds.
  Item->SetFlag(TQxObject::SelectedBit, On);
  viewport()->update();
  if (OnSelectedCount) OnSelectedCount(this);
}

int TTervaneListBox::SelectedCount() const {
  int Count = 0;
  if (Shown)
    for (const TQxObject* Item : Shown->List()) Count += Item->IsSelected() ? 1 : 0;
  return Count;
}

void TTervaneListBox::SetRows(int Rows) {
  ++SettingIndex;
  Model->SetRows(Rows);
  --SettingIndex;
}

void TTervaneListBox::FireFocusChanged() {
  TQxObject* Item = FocusedItem();
  // Also when the current item went away, so that nobody keeps showing it.
  if (!Item && !Focused) return;
  Focused = Item;
  if (OnFocusChanged) OnFocusChanged(this, Item);
}

void TTervaneListBox::currentChanged(const QModelIndex& Current, const QModelIndex& Previous) {
  QListView::currentChanged(Current, Previous);
  viewport()->update();
  if (SettingIndex) return;
  if (FocusedItem() != Focused) FireFocusChanged();
}

void TTervaneListBox::SetCollection(TCollection* Collection, bool AOwns) {
  Focused = nullptr;
  if (Collection != Shown) {
    Detach();
    Shown = Collection;
    if (Shown) {
      Listener = Shown->AddListener();
      Listener->OnListEvent = [this](TCollection* Sender, int Action, TQxObject* Item, int Index) {
        HandleListEvent(Sender, Action, Item, Index);
      };
    }
  }
  Owns = Collection && AOwns;
  const bool HadRows = RowCount() > 0;
  ++SettingIndex;
  selectionModel()->clearCurrentIndex();
  --SettingIndex;
  SetRows(Shown ? Shown->Count() : 0);
  if (HadRows) scrollToTop();
  SetItemIndex(RowCount() > 0 ? 0 : -1);
  viewport()->update();
  if (RowCount() == 0 && OnFocusChanged) OnFocusChanged(this, nullptr);
  if (OnCountChanged) OnCountChanged(this);
  if (OnSelectedCount) OnSelectedCount(this);
  // A new collection starts without a search, whatever it is sorted by,
  // unless the host filters with the search text.
  if (OnSearch) return;
  if (!Search.empty()) {
    Search.clear();
    if (OnSearchStrChanged) OnSearchStrChanged(this);
  }
  if (Field && !Field->text().isEmpty()) Field->setText(QString());
}

void TTervaneListBox::SetTabStops(const std::vector<int>& GlobalPositions) {
  StopLabels.clear();
  Stops.clear();
  for (int X : GlobalPositions) Stops.push_back(mapFromGlobal(QPoint(X, 0)).x());
  viewport()->update();
}

void TTervaneListBox::SetTabStopsFromLabels(const std::vector<QWidget*>& Labels) {
  StopLabels.assign(Labels.begin(), Labels.end());
  viewport()->update();
}

const std::vector<int>& TTervaneListBox::TabStops() const {
  if (!StopLabels.empty()) {
    Stops.clear();
    for (const QPointer<QWidget>& Label : StopLabels)
      if (Label)
        Stops.push_back(Label->mapTo(window(), QPoint(0, 0)).x() -
                        mapTo(window(), QPoint(0, 0)).x());
  }
  return Stops;
}

void TTervaneListBox::SetSearchStr(const std::string& Text, bool DoSearch) {
  if (!SearchEnabled || (!Shown && !OnSearch)) return;
  const std::string NewText = Text.substr(0, MaxSearchStr);
  if (NewText == Search) return;
  Search = NewText;
  if (DoSearch && OnSearch) {
    OnSearch(this, Search);
  } else if (DoSearch && Shown && Shown->IsSortedByName()) {
    int Index = 0;
    static_cast<TSortedCollection*>(Shown)->Search(TSearchKey{nullptr, Search, 0}, Index);
    if (Index >= 0 && Index < Shown->Count() && Index < RowCount()) SetItemIndex(Index);
  } else if (DoSearch && Shown && !Search.empty()) {
    // Not sorted: the first row whose text begins with the search text.
    const std::string Key = SearchKey(Search);
    for (int I = 0; I < RowCount(); ++I) {
      const std::string Row = ItemStr(I);
      if (SearchKey(std::string_view(Row).substr(0, Row.find('\t'))).starts_with(Key)) {
        SetItemIndex(I);
        break;
      }
    }
  }
  if (OnSearchStrChanged) OnSearchStrChanged(this);
  if (Field) {
    const QString Shown = QtText(Search);
    if (Field->text() != Shown) Field->setText(Shown);
    Field->setCursorPosition(static_cast<int>(Shown.size()));
  }
}

void TTervaneListBox::TypeText(const QString& Text) {
  std::string NewSearch = Search;
  for (QChar C : Text) {
    if (C.unicode() < ' ' || C.unicode() == 0x7F) continue;
    const std::string Byte = CoreStr(QString(C));
    // A character that the files cannot hold cannot be in any name either.
    if (Byte.size() != 1 || (Byte == "?" && C != QLatin1Char('?'))) continue;
    if (NewSearch.size() < static_cast<size_t>(MaxSearchStr)) NewSearch += Byte;
  }
  SetSearchStr(NewSearch, true);
}

void TTervaneListBox::keyPressEvent(QKeyEvent* Event) {
  const bool Searching = SearchEnabled && (Shown || OnSearch);
  const Qt::KeyboardModifiers Mods = Event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  switch (Event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (Mods == Qt::NoModifier) {
        focusNextPrevChild(Event->key() == Qt::Key_Right);
        Event->accept();
        return;
      }
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      if (!OnSearch) SetSearchStr(std::string(), false);
      QListView::keyPressEvent(Event);
      return;
    case Qt::Key_Space:
      if (MultiSelect && (Event->modifiers() & Qt::ControlModifier)) {
        SetRowSelected(ItemIndex(), !IsRowSelected(ItemIndex()));
        Event->accept();
        return;
      }
      break;
    case Qt::Key_Backspace:
      if (Searching && !Search.empty()) SetSearchStr(Search.substr(0, Search.size() - 1), true);
      Event->accept();
      return;
    default:
      break;
  }
  const QString Text = Event->text();
  if (Mods == Qt::NoModifier && !Text.isEmpty() && Text.at(0).unicode() >= ' ' &&
      Text.at(0).unicode() != 0x7F) {
    if (Searching) TypeText(Text);
    Event->accept();
    return;
  }
  QListView::keyPressEvent(Event);
}

void TTervaneListBox::mousePressEvent(QMouseEvent* Event) {
  if (!OnSearch) SetSearchStr(std::string(), false);
  QListView::mousePressEvent(Event);
  if (MultiSelect && Event->button() == Qt::LeftButton &&
      (Event->modifiers() & Qt::ControlModifier)) {
    const QModelIndex Hit = indexAt(Event->position().toPoint());
    if (Hit.isValid()) SetRowSelected(Hit.row(), !IsRowSelected(Hit.row()));
  }
}

void TTervaneListBox::mouseDoubleClickEvent(QMouseEvent* Event) {
  QListView::mouseDoubleClickEvent(Event);
  const QModelIndex Hit = indexAt(Event->position().toPoint());
  if (Hit.isValid() && Hit.row() == ItemIndex() && OnItemDblClicked && FocusedItem())
    OnItemDblClicked(this, FocusedItem());
}

void TTervaneListBox::focusInEvent(QFocusEvent* Event) {
  QListView::focusInEvent(Event);
  viewport()->update();
}

void TTervaneListBox::focusOutEvent(QFocusEvent* Event) {
  QListView::focusOutEvent(Event);
  viewport()->update();
}

QSize TTervaneListBox::sizeHint() const {
  return QSize(160, 160);
}

void TTervaneListBox::HandleListEvent(TCollection* Sender, int Action, TQxObject* Item, int Index) {
  if (!Shown || Sender != Shown) return;
  if (Action == laDestroy) {
    // The collection is being freed and has dropped its listeners; this can
    // wait for no suspension.
    if (ListBoxMM && PendingGeneration == ListBoxMM->Generation()) ListBoxMM->Cancel(PendingEvent);
    PendingEvent = nullptr;
    Listener = nullptr;
    Shown = nullptr;
    Owns = false;
    SetCollection(nullptr, false);
    return;
  }
  if (!ProcessListEvents) return;
  if (ListBoxMM && !ListBoxMM->Active) {
    if (PendingGeneration != ListBoxMM->Generation()) PendingEvent = nullptr;
    if (ListBoxMM->Queue(Sender, Action, PendingEvent, Item, Index)) {
      PendingEvent->OnListEvent = [this](TCollection* S, int A, TQxObject* I, int X) {
        PendingEvent = nullptr;
        HandleListEvent(S, A, I, X);
      };
      PendingGeneration = ListBoxMM->Generation();
    }
    return;
  }
  const int Count = Shown->Count();
  auto SetIndexQuietly = [this](int NewIndex) {
    ++SettingIndex;
    SetItemIndex(NewIndex);
    --SettingIndex;
  };
  switch (Action) {
    case laInsert:
      SetRows(Count);
      SetIndexQuietly(Index);
      FireFocusChanged();
      if (OnCountChanged) OnCountChanged(this);
      viewport()->update();
      break;
    case laDelete: {
      SetRows(Count);
      const int Current = ItemIndex();
      if (Current > 0 && Index < Current) {
        SetIndexQuietly(Current - 1);
      } else if (Current < 0 || Current >= Count) {
        // The current row was the last one and went away.
        SetIndexQuietly(Count - 1);
      }
      if (FocusedItem() != Focused) FireFocusChanged();
      if (OnCountChanged) OnCountChanged(this);
      viewport()->update();
      break;
    }
    case 2:
      SetIndexQuietly(Index);
      FireFocusChanged();
      viewport()->update();
      break;
    case laPut:
      if (Index >= 0 && Index < RowCount()) {
        SetIndexQuietly(Index);
        FireFocusChanged();
        viewport()->update();
      }
      break;
    case laDeleteAll:
      SetRows(Count);
      if (ItemIndex() >= Count) SetIndexQuietly(Count - 1);
      FireFocusChanged();
      if (OnCountChanged) OnCountChanged(this);
      viewport()->update();
      break;
    case laRefresh:
      SetRows(Count);
      if (ItemIndex() < 0 && Count > 0) SetIndexQuietly(0);
      if (ItemIndex() >= Count) SetIndexQuietly(Count - 1);
      FireFocusChanged();
      if (OnCountChanged) OnCountChanged(this);
      viewport()->update();
      break;
    default:
      break;
  }
}

TSearchStrField::TSearchStrField(QWidget* Parent) : QLineEdit(Parent) {
  setMaxLength(MaxSearchStr);
  connect(this, &QLineEdit::textChanged, this, [this](const QString& Text) {
    Guarded(this, [this, &Text] {
      if (ListBox) ListBox->SetSearchStr(CoreStr(Text), true);
    });
  });
}

void TSearchStrField::SetTervaneListBox(TTervaneListBox* AListBox) {
  if (AListBox) {
    AListBox->SetSearchStrField(this);
  } else if (ListBox) {
    ListBox->SetSearchStrField(nullptr);
  }
}

void TSearchStrField::keyPressEvent(QKeyEvent* Event) {
  // Moving in the list while typing in its field.
  switch (Event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if (ListBox) {
        const int Row = ListBox->ItemIndex();
        const int Step = Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down
                             ? 1
                             : std::max(1, ListBox->viewport()->height() /
                                                   std::max(1, ListBox->sizeHintForRow(0)) -
                                               1);
        const bool Back = Event->key() == Qt::Key_Up || Event->key() == Qt::Key_PageUp;
        const int Target =
            std::clamp(Back ? Row - Step : Row + Step, 0, std::max(0, ListBox->RowCount() - 1));
        if (ListBox->RowCount() > 0) ListBox->SetItemIndex(Target);
        Event->accept();
        return;
      }
      break;
    default:
      break;
  }
  QLineEdit::keyPressEvent(Event);
}
