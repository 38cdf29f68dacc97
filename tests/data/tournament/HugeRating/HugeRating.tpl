;Name	Date	Rating	Lot	Club	Title
First		2000	1		
Second		99999999999	2		
Third		1900	3		
