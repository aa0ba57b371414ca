#pragma once
// The grid's editing part: the edit state (which editor is open, the guards
// of validation and write-back, the texts validation compares against, the
// editor controls made on first use as components of the grid), opening,
// ending and leaving an edit, validation of a new value before the cell keeps
// it, the special editors' showing and write-back, and the editing messages
// of the grid's window, and the rich-text editor of edRichEdit cells. The
// grid's editing members are one-line forwards to it (grid/core/ProGrid.h);
// the published editing settings and events stay the grid's.

#include "grid/core/GridInputLinks.h"

class TWinControl;

class TGridEditing : public IGridEditLink {
public:
    TGridEditing(TProStringGrid& AGrid, IGridInputHost& AHost) : G(AGrid), Host(AHost) {}

    TGridEditState& State() { return FState; }
    const TGridEditState& State() const { return FState; }

    // ProGridEditing.cpp
    TInplaceEdit* CreateEditor() override;
    bool CanEditShow() override;
    String GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const String& Value) override;
    void KeyPress(char& Key) override;
    void DoGetEditorType(int ACol, int ARow, TEditorType& AEditor) override;
    // The editor type of a cell: DefaultEditor, then OnGetEditorType.
    TEditorType CellEditorType(int ACol, int ARow);
    void DoCanEditCell(int ACol, int ARow, bool& CanEdit) override;
    void DoIsPasswordCell(int ACol, int ARow, bool& IsPassword) override;
    bool HasComboBox(int ACol, int ARow) override;
    bool HasSpinEdit(int ACol, int ARow) override;
    bool EditorButtonShown(int ACol, int ARow, const THasEditorButtonEvent& Event, bool AlwaysVisible,
                           bool (*IsType)(TEditorType));
    void StartCellEdit() override;
    void EndCellEdit() override;
    void LeaveEditor(Word Key, TShiftState Shift) override;
    void RestoreEditText() override;
    void NotifyEditDone(int ACol, int ARow) override;
    void BeginCellEdit(int ACol, int ARow) override;
    bool ValidateCell(const String& Value) override;
    bool ValidateWideCell(const WideString& Value) override;
    String GetCurrentCellText() override;
    void SetCurrentCellText(const String& Value) override;
    void SetCurrentEditText(const String& Value) override;
    // The clipboard's text for a paste into an editor, through OnClipboardPaste
    // and OnClipboardBeforePasteCell (which may change it); false when the
    // clipboard holds no text or an event refuses the paste.
    bool EditorPasteText(TObject* Editor, String& Value);
    bool SelectCellEditing(int ACol, int ARow) override;
    // A cursor walk out of an editor whose neighbour (the column before, or
    // the one past the merged span) holds a click control: the text is
    // validated and, when kept, the edit ends and that column becomes
    // current. False when the neighbour holds none.
    bool WalkOntoClickControl(bool Backward, const String& Text);
    bool EditingMessage(TMessage& Message) override;
    bool Suspended() const override { return FState.Suspended; }
    TProInplaceEdit* InplaceEditor() const override { return FState.Inplace; }
    // A key an editor hands on to the grid: the grid's key handling as the
    // grid (or a grid class of a program) has it.
    void GridKeyDown(Word& Key, TShiftState Shift) { Host.GridKeyDown(Key, Shift); }
    TEditLink* Link() const override { return FState.Link; }
    void SetLink(TEditLink* Value) override { FState.Link = Value; }

    // ProGridEditors.cpp
    void ShowInplaceEdit(int ACol, int ARow) override;
    // The branch of ShowInplaceEdit for the editor type in use.
    void ShowSpecialEditor(int ACol, int ARow);
    void PlaceSpecialEditor(TWinControl* C, const TRect& R);
    void CommitEditor(int ACol, int ARow) override;
    void EditedCellWritten(int ACol, int ARow) override;
    String DoEllipsClick(const String& Text) override;
    void DoWideEllipsClick(TObject* Sender) override;
    void DoDateTimeChange(TObject* Sender) override;
    void DoDatePickerCloseUp(TObject* Sender) override;

    // ProRichEdit.cpp
    TWinControl* RichFormatterWith(const String& Text) override;
    TPoint RichTextRequestedSize(const String& Rtf, int Width, int Height, bool Wrap) override;
    TProRichEdit* RichEditor() override;
    void CellToRichEdit(int ACol, int ARow, TProRichEdit* RichEdit) override;
    String RichEditToText(TProRichEdit* RichEdit) override;

    // GridTransEdit.cpp, ControlEditors.cpp
    void EditFixedCell(int ACol, int ARow) override;
    void ShowControlEditor(const String& CellText, const String& CtrlType, int ARow, int ACol, int EventCol,
                           const TRect& CtrlRect, const String& CtrlValue, const String& CtrlID) override;
    void ControlEditDone(TObject* Sender) override;
    void FocusCellControl(int ACol, int ARow, const String& CtrlID) override;

private:
    // The one validation of both kinds of text: TKind says the text type and
    // its storage.
    struct TNarrowEdit;
    struct TWideEdit;
    template <class TKind>
    bool ValidateEdit(const typename TKind::TText& Value);
    // A refused value: back to the edited cell with its editor open again.
    void ReopenEditor(int ACol, int ARow);
    bool EndEditBeforeMove();
    bool ValidateWrittenEdit();
    void FollowCellEditability(int ACol, int ARow);
    // WM_COMMAND from a child: the combo editor's notifications, the live
    // copy of an editor's text, and the command sent back to its child.
    bool EditorCommand(TMessage& Message);
    // EN_CHANGE of the spin or edit-with-button editor: its text into the cell.
    void CopyEditorTextLive();
    void ReloadSpecialEditorText(const String& Text);
    TWinControl* TextValueEditor();
    template <class TCombo>
    void OpenCombo(TCombo* C, TColor Color);

    // The hidden rich edit, made on first use; a component of the grid.
    TProRichEdit* RichFormatter();

    TProStringGrid& G;
    IGridInputHost& Host;
    TGridEditState FState;
    TProRichEdit* FRichFormatter = nullptr;
};
