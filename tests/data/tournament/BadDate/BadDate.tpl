;Name	Date	Rating	Lot	Club	Title
First	2001-02-30	2000	1		
Second	2001-02-28	1800	2		
