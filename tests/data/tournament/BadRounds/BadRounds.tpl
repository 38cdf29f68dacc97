;Name	Date	Rating	Lot	Club	Title
P0		1500	1		
P1		1501	2		
P2		1502	3		
P3		1503	4		
P4		1504	5		
P5		1505	6		
P6		1506	7		
P7		1507	8		
