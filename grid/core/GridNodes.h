#pragma once
// The grid's nodes part: node rows (a node graphic in column 0 with the
// span of rows it heads and the level of each row below it), summary rows,
// expanding and contracting nodes through the grid's hidden rows, the tree
// around them, and inserting and removing child rows that keep the spans of
// the nodes above (GridNodes.cpp). It keeps the count of node rows and
// reaches the grid through its public members; the grid's node members
// forward to it. Rows are display rows unless a member says real rows.

class TProStringGrid;
class TCellGraphic;

class TGridNodes {
public:
    explicit TGridNodes(TProStringGrid& AGrid);
    TGridNodes(const TGridNodes&) = delete;
    TGridNodes& operator=(const TGridNodes&) = delete;

    // A node at real row ARow heading Span rows (itself included).
    void AddNode(int ARow, int Span);
    void SetSummaryRow(int ARow);
    bool RemoveNode(int ARow);
    void RemoveAllNodes();
    // Expanding and contracting take real rows.
    void ExpandNode(int ARow);
    void ExpandSingleNode(int ARow);
    void ContractNode(int ARow);
    void ExpandAllNodes();
    void ContractAllNodes();
    bool IsNodeRow(int ARow);
    bool IsSummaryRow(int ARow);
    bool IsNodeContracted(int ARow);
    int GetNodeLevel(int ARow);
    int GetNodeSpan(int ARow);
    int GetNodeCountOffset(int ARow);
    void AddNodeSpan(int ARow, int Delta);
    void AddNodeCountOffset(int ARow, int Delta);
    int ParentNodeRow(int ARow);
    int TreeLineKind(int ARow);
    bool IsOnNodeButton(int ARow, int X);
    void InsertNodeChildRow(int ARow, int After);
    void RemoveNodeChildRow(int ARow);
    int NodeCount() const { return FCount; }
    // The indent of a row's level (0 without nodes).
    int GetRowIndent(int ARow);
    // The graphic of a node row, null for another row.
    TCellGraphic* NodeGraphic(int ARow);

private:
    void ChangeNodeLevel(int ARow, int Delta);
    // The first node row after ARow (the row count when none).
    int NextNodeRow(int ARow);

    TProStringGrid& Grid;
    int FCount = 0;
};
