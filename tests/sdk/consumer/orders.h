/* Control ids of the orders dialog. */
#ifndef ORDERS_H
#define ORDERS_H

#define IDD_ORDERS      100
#define IDC_FIND        101
#define IDC_COLHEADING  102
#define IDC_ROWHEADING  103
#define IDC_TABLE       104

#endif
