#pragma once
// The skin command message, decoded in one place. DispatchSkinCommand reads
// the sub-command, its flag and its argument once and calls the target's
// handler of that sub-command. Every kind of skinned window (the skin state,
// the controls, the window subclasses, the popup menu, the form provider,
// the label) answers through a target of its own and
// overrides only the handlers of what it answers itself.

#include "framework/Messages.h"

class TqSkinManager;

// One skin command, decoded: the message it came in (answers go back
// there), the sub-command, the flag of the low word of wParam.
class TqSkinCommand {
public:
    explicit TqSkinCommand(TMessage& AMessage);

    TMessage& Message;
    const int Sub;
    const int Flag;

    // The flag set to 1 (a forced redraw, an "on" value).
    bool Flagged() const { return Flag == 1; }
    // The sub-command's argument (lParam).
    LPARAM Argument() const { return Message.LParam; }
    // A skin change (sub-commands 1, 2, 3) made by Manager, the receiver's
    // own: a change by another manager leaves the receiver as it is.
    bool From(const TqSkinManager* Manager) const;
    // A yes/no answer: 1 or 0 in the lParam field and as the result.
    void AnswerYesNo(bool Yes);
};

// What a window answers to the skin command. Each handler answers one
// sub-command and returns true when it answered (the message goes no
// further), false to let the message go on to what lies below the window.
// The defaults are what every skinned window answers alike: sub-command 7
// (skinned: 1) and 60 (the application object); nothing else is answered.
class TqSkinCommandTarget {
public:
    virtual bool AnswerSkinLoaded(TqSkinCommand& C);
    virtual bool AnswerSkinRemoved(TqSkinCommand& C);
    virtual bool AnswerRefresh(TqSkinCommand& C);
    virtual bool AnswerGetProvider(TqSkinCommand& C);
    virtual bool AnswerGetCache(TqSkinCommand& C);
    virtual bool AnswerFinishUpdate(TqSkinCommand& C);
    virtual bool AnswerIsSkinned(TqSkinCommand& C);
    virtual bool AnswerSetUpdating(TqSkinCommand& C);
    virtual bool AnswerSetParentBgFlag(TqSkinCommand& C);
    virtual bool AnswerIsBgChanging(TqSkinCommand& C);
    virtual bool AnswerIsHalfVisible(TqSkinCommand& C);
    virtual bool AnswerTranspChanged(TqSkinCommand& C);
    virtual bool AnswerSectionRepaint(TqSkinCommand& C);
    virtual bool AnswerMenuBorderDone(TqSkinCommand& C);
    virtual bool AnswerSetPaintingChild(TqSkinCommand& C);
    virtual bool AnswerStopFade(TqSkinCommand& C);
    virtual bool AnswerSetBgChanged(TqSkinCommand& C);
    virtual bool AnswerIsBgTextured(TqSkinCommand& C);
    virtual bool AnswerParentBgChanged(TqSkinCommand& C);
    virtual bool AnswerGetBgColor(TqSkinCommand& C);
    virtual bool AnswerSetHalfVisible(TqSkinCommand& C);
    virtual bool AnswerRebuildCache(TqSkinCommand& C);
    virtual bool AnswerFadeFrame(TqSkinCommand& C);
    virtual bool AnswerAdaptControl(TqSkinCommand& C);
    virtual bool AnswerGetSkinIndex(TqSkinCommand& C);
    virtual bool AnswerGetCaptionHeight(TqSkinCommand& C);
    virtual bool AnswerReskinDialog(TqSkinCommand& C);
    virtual bool AnswerMouseEnter(TqSkinCommand& C);
    virtual bool AnswerMouseLeave(TqSkinCommand& C);
    virtual bool AnswerBeginUpdate(TqSkinCommand& C);
    virtual bool AnswerEndUpdate(TqSkinCommand& C);
    virtual bool AnswerBeginScroll(TqSkinCommand& C);
    virtual bool AnswerEndScroll(TqSkinCommand& C);
    virtual bool AnswerGetApplication(TqSkinCommand& C);

protected:
    ~TqSkinCommandTarget() = default;
};

// The skin command in Message handed to Target's handler of its
// sub-command: true when the handler answered. False for any other message
// and for a sub-command no handler has.
bool DispatchSkinCommand(TMessage& Message, TqSkinCommandTarget& Target);
