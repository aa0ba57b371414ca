#pragma once
// A count of the changes that give a control other ancestors: a component
// starting to go, a control given another parent. An answer gathered up a
// control's parent chain may be kept while the count stays the same.

// The count so far (GUI thread only, as the components themselves).
unsigned long long ParentChainChanges();
// Moves the count on.
void ParentChainChanged();
