#pragma once

// An FAQ answer of table rows ended by CR alone, opened on the program as shipped, against a plain
// answer: the longest hold of the window's thread and the growth of its resident memory, printed.
void crTableRows(int rounds);
